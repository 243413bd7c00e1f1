// Counts the Firebird interfaces that the database layer obtains and releases. The client allocates
// its objects from its own memory pools, which LeakSanitizer does not see, so a status, a provider or
// a parameter builder that the layer never releases would go unnoticed without this count.
#pragma once

namespace zelvok::test {

// While it exists, the layer's Master() hands out the client's statuses, providers and parameter
// builders wrapped in counting objects (allocated from the ordinary heap, so under LeakSanitizer a
// wrapper that is never released is also reported with the stack that obtained it).
class LicznikInterfejsow {
  public:
    LicznikInterfejsow();
    ~LicznikInterfejsow();
    LicznikInterfejsow(const LicznikInterfejsow&) = delete;
    LicznikInterfejsow& operator=(const LicznikInterfejsow&) = delete;

    // Handed out since this counter was made, and of those still not released.
    int Wydane() const;
    int Statusy() const;
    int Dostawcy() const;
    int Budowniczowie() const;
};

} // namespace zelvok::test
