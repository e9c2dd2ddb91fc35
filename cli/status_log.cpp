#include "cli/status_log.h"

#include <cstring>

#include "engine/driver.h"

namespace dravlin::cli {
namespace {

const char* Plural(size_t count, const char* one, const char* many) {
    return count == 1 ? one : many;
}

// The name as the engine sends it, without the blanks that pad it to 12 characters.
std::string TrimmedStatusName(const char* text) {
    std::string name(text);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

}  // namespace

void StatusLog::Report(const std::string& file, uint16_t status) {
    // Whole lines at a time: the error stream is unbuffered, and a cabinet has thousands of files.
    held_.append(file).append(": ").append(FindStatusText(texts_, status)).push_back('\n');
    if (!holding_) WriteHeld();
    ++files_;
    if (status == STATUS_OK) {
        ++converted_;
    } else {
        ++errors_;
    }
}

void StatusLog::WriteHeld() {
    err_ << held_;
    held_.clear();
}

void StatusLog::CountUnwritten(size_t files) {
    files_ += files;
    errors_ += files;
    ++unwritten_;
}

void StatusLog::WriteSummary() {
    WriteHeld();
    err_ << files_ << Plural(files_, " file, ", " files, ") << converted_ << " converted, " << errors_
         << Plural(errors_, " error", " errors");
    if (unwritten_ > 0) err_ << ", " << unwritten_ << Plural(unwritten_, " output file", " output files") << " not written";
    err_ << '\n';
}

StatusWindow::StatusWindow(StatusLog& log, const std::vector<std::string>& expectedFiles, bool messagesOnly)
    : window_{&StatusWindow::Proc, this}, log_(&log), expected_(expectedFiles), messagesOnly_(messagesOnly) {}

StatusWindow::StatusWindow(std::vector<FileStatus>& kept, const std::vector<std::string>& expectedFiles,
                           bool messagesOnly)
    : window_{&StatusWindow::Proc, this}, kept_(&kept), expected_(expectedFiles), messagesOnly_(messagesOnly) {}

intptr_t StatusWindow::Proc(DravlinWindow* window, uint16_t message, uint16_t wParam, const char* lParam) {
    auto* self = static_cast<StatusWindow*>(window->context);
    if (message != WM_USER || lParam == nullptr) return 1;
    std::string file;
    if (self->next_ < self->expected_.size()) {
        char expectedText[13];
        engine::MakeStatusText(self->expected_[self->next_].c_str(), expectedText);
        if (std::strcmp(expectedText, lParam) == 0) file = self->expected_[self->next_];
    }
    if (file.empty()) file = TrimmedStatusName(lParam);
    ++self->next_;
    if (self->messagesOnly_ && (wParam == STATUS_NOT_FOUND || wParam == STATUS_BAD_FORMAT)) return 1;
    if (self->log_ != nullptr) {
        self->log_->Report(file, wParam);
    } else {
        self->kept_->push_back({std::move(file), wParam});
    }
    return 1;
}

}  // namespace dravlin::cli
