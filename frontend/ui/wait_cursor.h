// The hourglass for the length of a scope, and the normal cursor again when it ends, however it
// ends:
//
//   { ui::WaitCursor wait; DRAVLINMAIN(...); }
#pragma once

#include <QGuiApplication>

namespace dravlin::frontend::ui {

class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace dravlin::frontend::ui
