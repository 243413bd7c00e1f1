/*
 * Wraps the Firebird master interface so that the statuses, providers and parameter builders it
 * hands out are counted while they live. MasterLiczacy forwards every call to the real master and
 * wraps what getStatus and getDispatcher return, and its embedded Narzedzia wraps what
 * getXpbBuilder returns. Each wrapper forwards its calls to the real object and, on its dispose or
 * final release, frees that object and deletes itself. The counts live in process-wide atomics
 * that each new LicznikInterfejsow resets under a new generation number, and the counter's readers
 * return those atomics.
 */
#include "LicznikInterfejsow.h"

#include "baza/Baza.h"

#include <atomic>
#include <firebird/Interface.h>

using namespace Firebird;

namespace zelvok::test {

namespace {

// Indexes g_zywe; kRodzaje is the number of kinds and so the array's size.
enum Rodzaj { kStatus, kDostawca, kBudowniczy, kRodzaje };

std::atomic<int> g_pokolenie{0}; // one per counter, so that late releases of an earlier one do not count
// Wrappers of each kind made under the current generation and not yet destroyed.
std::atomic<int> g_zywe[kRodzaje];
// Every wrapper made since the last reset, whether released or not.
std::atomic<int> g_wydane{0};

// What every wrapper counts: alive from its making to its release.
class Liczony {
  protected:
    // Stamps the wrapper with the generation current at its making and counts it both as alive and
    // as handed out.
    explicit Liczony(Rodzaj rodzaj) : rodzaj_(rodzaj), pokolenie_(g_pokolenie.load()) {
        ++g_zywe[rodzaj_];
        ++g_wydane;
    }
    // A wrapper made under an earlier counter leaves the counts alone, so releasing it after a
    // reset cannot push the fresh counts below zero.
    ~Liczony() {
        if (pokolenie_ == g_pokolenie.load()) --g_zywe[rodzaj_];
    }

  private:
    Rodzaj rodzaj_;
    int pokolenie_;
};

// Stands in for a client status: every call goes to the wrapped status s_.
class Status final : public IStatusImpl<Status, CheckStatusWrapper>, Liczony {
  public:
    explicit Status(IStatus* s) : Liczony(kStatus), s_(s) {}
    // Disposing ends both objects: the client's status is disposed first, then the wrapper deletes
    // itself, which runs ~Liczony and lowers the count of live statuses.
    void dispose() override {
        s_->dispose();
        delete this;
    }
    void init() override { s_->init(); }
    unsigned getState() const override { return s_->getState(); }
    void setErrors2(unsigned n, const intptr_t* v) override { s_->setErrors2(n, v); }
    void setWarnings2(unsigned n, const intptr_t* v) override { s_->setWarnings2(n, v); }
    void setErrors(const intptr_t* v) override { s_->setErrors(v); }
    void setWarnings(const intptr_t* v) override { s_->setWarnings(v); }
    const intptr_t* getErrors() const override { return s_->getErrors(); }
    const intptr_t* getWarnings() const override { return s_->getWarnings(); }
    IStatus* clone() const override { return s_->clone(); }

  private:
    IStatus* s_;
};

// Stands in for the client's dispatcher with its own reference count, which starts at 1 for the
// caller of getDispatcher.
class Dostawca final : public IProviderImpl<Dostawca, CheckStatusWrapper>, Liczony {
  public:
    explicit Dostawca(IProvider* p) : Liczony(kDostawca), p_(p) {}
    void addRef() override { ++odwolania_; }
    int release() override {
        // Only the release that brings the count to zero releases the client's provider and
        // deletes the wrapper; after one addRef, the first release leaves the count at 1 and
        // returns 1, and the second frees both.
        if (--odwolania_ != 0) return 1;
        p_->release();
        delete this;
        return 0;
    }
    void setOwner(IReferenceCounted* r) override { p_->setOwner(r); }
    IReferenceCounted* getOwner() override { return p_->getOwner(); }
    // Attachments and services pass through unwrapped, so they are not counted.
    IAttachment* attachDatabase(CheckStatusWrapper* st, const char* plik, unsigned n,
                                const unsigned char* dpb) override {
        return p_->attachDatabase(st, plik, n, dpb);
    }
    IAttachment* createDatabase(CheckStatusWrapper* st, const char* plik, unsigned n,
                                const unsigned char* dpb) override {
        return p_->createDatabase(st, plik, n, dpb);
    }
    IService* attachServiceManager(CheckStatusWrapper* st, const char* usluga, unsigned n,
                                   const unsigned char* spb) override {
        return p_->attachServiceManager(st, usluga, n, spb);
    }
    void shutdown(CheckStatusWrapper* st, unsigned czas, const int powod) override { p_->shutdown(st, czas, powod); }
    void setDbCryptCallback(CheckStatusWrapper* st, ICryptKeyCallback* cb) override { p_->setDbCryptCallback(st, cb); }

  private:
    IProvider* p_;
    std::atomic<int> odwolania_{1};
};

// Stands in for a client parameter builder; dispose frees the client's builder and then the
// wrapper, as with Status.
class Budowniczy final : public IXpbBuilderImpl<Budowniczy, CheckStatusWrapper>, Liczony {
  public:
    explicit Budowniczy(IXpbBuilder* b) : Liczony(kBudowniczy), b_(b) {}
    void dispose() override {
        b_->dispose();
        delete this;
    }
    void clear(CheckStatusWrapper* st) override { b_->clear(st); }
    void removeCurrent(CheckStatusWrapper* st) override { b_->removeCurrent(st); }
    void insertInt(CheckStatusWrapper* st, unsigned char t, int v) override { b_->insertInt(st, t, v); }
    void insertBigInt(CheckStatusWrapper* st, unsigned char t, ISC_INT64 v) override { b_->insertBigInt(st, t, v); }
    void insertBytes(CheckStatusWrapper* st, unsigned char t, const void* v, unsigned n) override {
        b_->insertBytes(st, t, v, n);
    }
    void insertString(CheckStatusWrapper* st, unsigned char t, const char* v) override { b_->insertString(st, t, v); }
    void insertTag(CheckStatusWrapper* st, unsigned char t) override { b_->insertTag(st, t); }
    FB_BOOLEAN isEof(CheckStatusWrapper* st) override { return b_->isEof(st); }
    void moveNext(CheckStatusWrapper* st) override { b_->moveNext(st); }
    void rewind(CheckStatusWrapper* st) override { b_->rewind(st); }
    FB_BOOLEAN findFirst(CheckStatusWrapper* st, unsigned char t) override { return b_->findFirst(st, t); }
    FB_BOOLEAN findNext(CheckStatusWrapper* st) override { return b_->findNext(st); }
    unsigned char getTag(CheckStatusWrapper* st) override { return b_->getTag(st); }
    unsigned getLength(CheckStatusWrapper* st) override { return b_->getLength(st); }
    int getInt(CheckStatusWrapper* st) override { return b_->getInt(st); }
    ISC_INT64 getBigInt(CheckStatusWrapper* st) override { return b_->getBigInt(st); }
    const char* getString(CheckStatusWrapper* st) override { return b_->getString(st); }
    const unsigned char* getBytes(CheckStatusWrapper* st) override { return b_->getBytes(st); }
    unsigned getBufferLength(CheckStatusWrapper* st) override { return b_->getBufferLength(st); }
    const unsigned char* getBuffer(CheckStatusWrapper* st) override { return b_->getBuffer(st); }

  private:
    IXpbBuilder* b_;
};

// Not counted itself: it lives inside MasterLiczacy for the process's lifetime and is there to
// wrap the builders that getXpbBuilder returns.
class Narzedzia final : public IUtilImpl<Narzedzia, CheckStatusWrapper> {
  public:
    explicit Narzedzia(IUtil* u) : u_(u) {}
    void getFbVersion(CheckStatusWrapper* st, IAttachment* a, IVersionCallback* cb) override {
        u_->getFbVersion(st, a, cb);
    }
    void loadBlob(CheckStatusWrapper* st, ISC_QUAD* id, IAttachment* a, ITransaction* t, const char* plik,
                  FB_BOOLEAN tekst) override {
        u_->loadBlob(st, id, a, t, plik, tekst);
    }
    void dumpBlob(CheckStatusWrapper* st, ISC_QUAD* id, IAttachment* a, ITransaction* t, const char* plik,
                  FB_BOOLEAN tekst) override {
        u_->dumpBlob(st, id, a, t, plik, tekst);
    }
    void getPerfCounters(CheckStatusWrapper* st, IAttachment* a, const char* zestaw, ISC_INT64* liczniki) override {
        u_->getPerfCounters(st, a, zestaw, liczniki);
    }
    IAttachment* executeCreateDatabase(CheckStatusWrapper* st, unsigned n, const char* sql, unsigned dialekt,
                                       FB_BOOLEAN* czy_create) override {
        return u_->executeCreateDatabase(st, n, sql, dialekt, czy_create);
    }
    void decodeDate(ISC_DATE d, unsigned* r, unsigned* m, unsigned* dz) override { u_->decodeDate(d, r, m, dz); }
    void decodeTime(ISC_TIME t, unsigned* g, unsigned* mi, unsigned* s, unsigned* f) override {
        u_->decodeTime(t, g, mi, s, f);
    }
    ISC_DATE encodeDate(unsigned r, unsigned m, unsigned d) override { return u_->encodeDate(r, m, d); }
    ISC_TIME encodeTime(unsigned g, unsigned mi, unsigned s, unsigned f) override {
        return u_->encodeTime(g, mi, s, f);
    }
    unsigned formatStatus(char* bufor, unsigned rozmiar, IStatus* s) override {
        return u_->formatStatus(bufor, rozmiar, s);
    }
    unsigned getClientVersion() override { return u_->getClientVersion(); }
    IXpbBuilder* getXpbBuilder(CheckStatusWrapper* st, unsigned rodzaj, const unsigned char* bufor,
                               unsigned dlugosc) override {
        // A null from the client, as on a failing call, is passed on as null, so no wrapper is
        // made and nothing is counted.
        IXpbBuilder* b = u_->getXpbBuilder(st, rodzaj, bufor, dlugosc);
        return b ? new Budowniczy(b) : nullptr;
    }
    unsigned setOffsets(CheckStatusWrapper* st, IMessageMetadata* meta, IOffsetsCallback* cb) override {
        return u_->setOffsets(st, meta, cb);
    }

  private:
    IUtil* u_;
};

// Only getStatus and getDispatcher results are wrapped here; every other interface passes through
// as the real master returns it.
class MasterLiczacy final : public IMasterImpl<MasterLiczacy, CheckStatusWrapper> {
  public:
    // The util interface is taken from the real master once, at construction, and kept inside
    // Narzedzia.
    explicit MasterLiczacy(IMaster* m) : m_(m), narzedzia_(m->getUtilInterface()) {}
    IStatus* getStatus() override { return new Status(m_->getStatus()); }
    IProvider* getDispatcher() override { return new Dostawca(m_->getDispatcher()); }
    IPluginManager* getPluginManager() override { return m_->getPluginManager(); }
    ITimerControl* getTimerControl() override { return m_->getTimerControl(); }
    IDtc* getDtc() override { return m_->getDtc(); }
    IAttachment* registerAttachment(IProvider* p, IAttachment* a) override { return m_->registerAttachment(p, a); }
    ITransaction* registerTransaction(IAttachment* a, ITransaction* t) override {
        return m_->registerTransaction(a, t);
    }
    IMetadataBuilder* getMetadataBuilder(CheckStatusWrapper* st, unsigned n) override {
        return m_->getMetadataBuilder(st, n);
    }
    int serverMode(int tryb) override { return m_->serverMode(tryb); }
    // Returns the embedded wrapper, so builders obtained through this master's util pointer are
    // counted.
    IUtil* getUtilInterface() override { return &narzedzia_; }
    IConfigManager* getConfigManager() override { return m_->getConfigManager(); }
    FB_BOOLEAN getProcessExiting() override { return m_->getProcessExiting(); }

  private:
    IMaster* m_;
    Narzedzia narzedzia_;
};

// One for the whole process: a worker of an earlier test may still be using it.
MasterLiczacy& Liczacy() {
    // Allocated once on first use and never deleted, so it stays valid for a worker that runs on
    // after every counter is gone.
    static MasterLiczacy* const m = new MasterLiczacy(fb_get_master_interface());
    return *m;
}

} // namespace

// The generation goes up before the counts are zeroed, so wrappers of earlier counters released
// from here on no longer lower the fresh counts; then the counting master is handed to
// Zastap_master.
LicznikInterfejsow::LicznikInterfejsow() {
    MasterLiczacy& m = Liczacy();
    ++g_pokolenie;
    for (auto& z : g_zywe) z = 0;
    g_wydane = 0;
    Zastap_master(&m);
}

// Passing null to Zastap_master ends the wrapping; wrappers already handed out keep forwarding to
// the real objects they hold.
LicznikInterfejsow::~LicznikInterfejsow() { Zastap_master(nullptr); }

// Wydane counts all wrappers made since the reset; the other three count those of one kind still
// alive.
int LicznikInterfejsow::Wydane() const { return g_wydane.load(); }
int LicznikInterfejsow::Statusy() const { return g_zywe[kStatus].load(); }
int LicznikInterfejsow::Dostawcy() const { return g_zywe[kDostawca].load(); }
int LicznikInterfejsow::Budowniczowie() const { return g_zywe[kBudowniczy].load(); }

} // namespace zelvok::test
