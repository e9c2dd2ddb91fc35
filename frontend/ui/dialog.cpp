#include "frontend/ui/dialog.h"

#include <cstdio>
#include <cstdlib>

namespace dravlin::frontend::ui {
namespace {

const resources::DialogTemplate& TemplateNamed(const char* name) {
    const resources::DialogTemplate* found = resources::FindDialogTemplate(name);
    if (!found) {
        std::fprintf(stderr, "wdravlin: no dialog template %s\n", name);
        std::abort();
    }
    return *found;
}

}  // namespace

Dialog::Dialog(const char* templateName, Dialog* parent) : template_(&TemplateNamed(templateName)) {
    CreateWindow(parent);
}

Dialog::~Dialog() {
    *alive_ = false;
    // The derived dialog is gone: what its controls report as they go reaches no handler.
    handlers_.clear();
    DestroyWindow();
}

bool Dialog::EnsureSetUp() {
    if (!setUp_) {
        setUp_ = true;
        SetupWindow();
    }
    return !ended_;
}

void Dialog::EndDialog(int result) {
    ended_ = true;
    result_ = result;
    Ending(result);
    FinishWindow(result);
}

void Dialog::Command(int id) {
    if (Notified(Notify::Clicked, id, id)) return;
    if (id == kIdOk) {
        if (CanClose()) EndDialog(kIdOk);
    } else if (id == kIdCancel) {
        EndDialog(kIdCancel);
    }
}

void Dialog::Bind(Notify notify, int id, Handler handler) {
    if (notify == Notify::MouseOver) id = resources::kNoId;
    handlers_[{notify, id}] = std::move(handler);
    // Clicks always reach Command, whose default answers OK and Cancel.
    if (notify != Notify::Clicked) WatchControl(notify, id);
}

bool Dialog::Notified(Notify notify, int id, int value) {
    const auto handler = handlers_.find({notify, notify == Notify::MouseOver ? resources::kNoId : id});
    if (handler == handlers_.end()) return false;
    // Copied: the handler may bind again, or end the dialog.
    const Handler run = handler->second;
    run(value);
    return true;
}

}  // namespace dravlin::frontend::ui
