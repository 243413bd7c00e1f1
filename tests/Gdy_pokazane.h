// Window tests and the screenshot tool: acting on a dialog that a call about to be made will open.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace zelvok::test {

// Once the event loop turns, `po_ms` later: runs `krok` on the first visible top-level widget of
// type T, or `brak` when none is shown.
template <class T> void Gdy_pokazane(std::function<void(T*)> krok, std::function<void()> brak, int po_ms = 0) {
    QTimer::singleShot(po_ms, [krok = std::move(krok), brak = std::move(brak)] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
                krok(d);
                return;
            }
        brak();
    });
}

} // namespace zelvok::test
