#include "frontend/ui/win32/system_headers.h"
// (system_headers.h first.)
#include <algorithm>
#include <string>
#include <vector>

#include "frontend/ui/help_window.h"
#include "frontend/ui/strings.h"
#include "frontend/ui/win32/dialog_window.h"
#include "frontend/ui/win32/help_text.h"
#include "frontend/ui/win32/wide_text.h"
#include "frontend/ui/win32/window_class.h"
#include "frontend/ui/window_placement.h"
#include "resources/resource_ids.h"

namespace dravlin::frontend::ui {
namespace {

using win32::Utf16;

constexpr const wchar_t* kHelpClass = L"DravlinHelp";
constexpr const char* kContentsPage = "index.html";
enum : int { kContentsButton = 1, kBackButton, kLinks, kText };

// Help pages by context number; the contents page links to every other page.
const char* PageOf(int context) {
    switch (context) {
        case kHelpFileSelector: return "file-selector.html";
        case kHelpCabinetInspector: return "cabinet-inspector.html";
        default: return kContentsPage;
    }
}

// A page is linked into the program as RCDATA named by its file name, with '.' and '-' as '_'.
std::string PageHtml(const std::string& page) {
    std::wstring name = Utf16(page);
    for (wchar_t& c : name) {
        if (c == L'.' || c == L'-') c = L'_';
    }
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, name.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    return data ? std::string(data, SizeofResource(module, found)) : std::string();
}

// The window: Contents and Back above, the pages that this one links to beside the page's text.
class HelpViewer {
public:
    HelpViewer() {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        win32::RegisterWindowClass(
            kHelpClass, Procedure,
            static_cast<HICON>(LoadImageW(instance, L"APPLI_ICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)));
        const UINT dpi = GetDpiForSystem();
        window_ =
            CreateWindowExW(0, kHelpClass, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                            MulDiv(640, int(dpi), 96), MulDiv(520, int(dpi), 96), nullptr, nullptr, instance, this);
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
        font_ = CreateFontIndirectW(&metrics.lfMessageFont);
        auto child = [&](const wchar_t* windowClass, const wchar_t* text, DWORD style, int id) {
            HWND made = CreateWindowExW(id == kText || id == kLinks ? WS_EX_CLIENTEDGE : 0, windowClass, text,
                                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0, 0, 10, 10, window_,
                                        reinterpret_cast<HMENU>(INT_PTR(id)), instance, nullptr);
            SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
            return made;
        };
        child(L"BUTTON", L"&Contents", BS_PUSHBUTTON, kContentsButton);
        back_ = child(L"BUTTON", L"&Back", BS_PUSHBUTTON, kBackButton);
        links_ = child(L"LISTBOX", nullptr, LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, kLinks);
        text_ = child(L"EDIT", nullptr, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL, kText);
        Layout();
    }
    ~HelpViewer() {
        if (window_) DestroyWindow(window_);
        DeleteObject(font_);
    }
    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;

    HWND Handle() const { return window_; }

    void Open(const std::string& page, bool remember = true) {
        if (remember && !current_.empty() && current_ != page) history_.push_back(current_);
        current_ = page;
        const win32::HelpPage shown = win32::ReadHelpPage(PageHtml(page));
        // The title names the help and its page, so that it is never taken for the main window.
        const std::string title = shown.title.empty() ? LoadString(kProgramCaption) : shown.title;
        SetWindowTextW(window_, Utf16(title + " - Help").c_str());
        SetWindowTextW(text_, WithCrLf(Utf16(shown.text)).c_str());
        SendMessageW(links_, LB_RESETCONTENT, 0, 0);
        pages_.clear();
        for (const win32::HelpLink& link : shown.links) {
            if (link.page == page) continue;
            pages_.push_back(link.page);
            SendMessageW(links_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf16(link.label).c_str()));
        }
        EnableWindow(back_, !history_.empty());
    }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        }
        auto* self = reinterpret_cast<HelpViewer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && self->window_ == window) {
            if (const LRESULT* handled = self->Handle(message, wParam, lParam)) return *handled;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    const LRESULT* Handle(UINT message, WPARAM wParam, LPARAM) {
        static const LRESULT done = 0;
        switch (message) {
            case WM_SIZE: Layout(); return &done;
            case WM_COMMAND:
                if (LOWORD(wParam) == kContentsButton) {
                    Open(kContentsPage);
                } else if (LOWORD(wParam) == kBackButton && !history_.empty()) {
                    const std::string previous = history_.back();
                    history_.pop_back();
                    Open(previous, false);
                } else if (LOWORD(wParam) == kLinks &&
                           (HIWORD(wParam) == LBN_DBLCLK || HIWORD(wParam) == LBN_SELCHANGE)) {
                    const LRESULT chosen = SendMessageW(links_, LB_GETCURSEL, 0, 0);
                    if (chosen >= 0 && size_t(chosen) < pages_.size()) Open(pages_[size_t(chosen)]);
                }
                return &done;
            case WM_CLOSE: HelpWindow::Quit(); return &done;
            case WM_NCDESTROY: window_ = nullptr; return nullptr;
        }
        return nullptr;
    }

    void Layout() {
        if (!window_ || !text_) return;
        RECT client;
        GetClientRect(window_, &client);
        const UINT dpi = GetDpiForWindow(window_);
        const int gap = MulDiv(6, int(dpi), 96), button = MulDiv(80, int(dpi), 96), height = MulDiv(24, int(dpi), 96);
        const int linksWidth = MulDiv(170, int(dpi), 96);
        MoveWindow(GetDlgItem(window_, kContentsButton), gap, gap, button, height, TRUE);
        MoveWindow(back_, 2 * gap + button, gap, button, height, TRUE);
        const int top = 2 * gap + height, bottom = std::max(top + 1, int(client.bottom) - gap);
        MoveWindow(links_, gap, top, linksWidth, bottom - top, TRUE);
        MoveWindow(text_, 2 * gap + linksWidth, top, std::max(1, int(client.right) - 3 * gap - linksWidth),
                   bottom - top, TRUE);
    }

    HWND window_ = nullptr;
    HWND back_ = nullptr;
    HWND links_ = nullptr;
    HWND text_ = nullptr;
    HFONT font_ = nullptr;
    std::string current_;
    std::vector<std::string> history_;
    std::vector<std::string> pages_;  // the pages of the links' list, in its order
};

HelpViewer*& TheViewer() {
    static HelpViewer* viewer = nullptr;
    return viewer;
}

}  // namespace

bool HelpWindow::Open(const Dialog* owner, int context) {
    HelpViewer*& viewer = TheViewer();
    if (!viewer) {
        // A window of its own, not owned by the dialogs: help stays usable while a modal dialog is open.
        viewer = new HelpViewer;
        // Beside the owner's window where there is room, and wholly on a screen in any case.
        if (owner != nullptr && owner->Window().TopWindow()) {
            RECT beside, own;
            GetWindowRect(owner->Window().TopWindow(), &beside);
            GetWindowRect(viewer->Handle(), &own);
            const Rect placed = MovedOntoScreen(
                {beside.right + 16, beside.top, own.right - own.left, own.bottom - own.top}, ScreenAreas());
            SetWindowPos(viewer->Handle(), nullptr, placed.x, placed.y, placed.width, placed.height,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    viewer->Open(PageOf(context));
    ShowWindow(viewer->Handle(), SW_SHOW);
    SetForegroundWindow(viewer->Handle());
    return IsWindowVisible(viewer->Handle());
}

void HelpWindow::Quit() {
    HelpViewer*& viewer = TheViewer();
    delete viewer;
    viewer = nullptr;
}

bool HelpWindow::IsOpen() {
    return TheViewer() != nullptr;
}

HWND HelpWindowHandle() {
    return TheViewer() ? TheViewer()->Handle() : nullptr;
}

}  // namespace dravlin::frontend::ui
