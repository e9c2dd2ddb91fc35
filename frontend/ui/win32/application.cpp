#include "frontend/ui/win32/system_headers.h"
// (system_headers.h first.)
#include <string>

#include "frontend/ui/application.h"
#include "frontend/ui/beep.h"
#include "frontend/ui/wait_cursor.h"
#include "frontend/ui/win32/dialog_window.h"
#include "frontend/ui/win32/wide_text.h"
#include "frontend/ui/win32/window_class.h"

namespace dravlin::frontend::ui {
namespace {

constexpr const wchar_t* kFrameClass = L"DravlinFrame";
// A fixed size with caption, system menu and minimize box: no sizing border, no maximize box.
constexpr DWORD kFrameStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

int waitCursors = 0;  // the front end's one thread sets them

HICON LoadProgramIcon(const char* name, int side) {
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), win32::Utf16(name).c_str(), IMAGE_ICON, side, side, LR_DEFAULTCOLOR));
}

}  // namespace

bool WaitCursorShown() {
    return waitCursors > 0;
}

struct Application::Host {};

Application::Application(int&, char**, const char*, const char*) : host_(std::make_unique<Host>()) {
    // Each monitor's DPI, where the manifest has not asked for it already (a program without it,
    // as the tests are).
    if (GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()) == DPI_AWARENESS_UNAWARE) {
        SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    }
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
}

Application::~Application() = default;

int RunMessageLoop() {
    MSG message{};
    while (DialogWindow::DispatchOne(message)) {
    }
    return int(message.wParam);
}

void DispatchWaitingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Left for the loop that waits for it.
            PostQuitMessage(int(message.wParam));
            return;
        }
        if (!DialogWindow::TakeDialogMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

bool IsControlKeyDown() {
    return GetKeyState(VK_CONTROL) < 0;
}

void SoundBeep() {
    MessageBeep(MB_OK);
}

WaitCursor::WaitCursor() {
    ++waitCursors;
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

WaitCursor::~WaitCursor() {
    if (--waitCursors == 0) SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}

// The main window: the main dialog as a child filling its inner area. Its close (the system
// menu, Alt+F4, the client's end) runs `closing`, then the window goes and the loop ends.
class FrameWidget {
public:
    FrameWidget(DialogWindow& client, std::string_view caption, const char* iconName, std::function<void()> closing)
        : client_(client), closing_(std::move(closing)) {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        win32::RegisterWindowClass(kFrameClass, Procedure);
        window_ = CreateWindowExW(0, kFrameClass, win32::Utf16(caption).c_str(), kFrameStyle, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 100, 100, nullptr, nullptr, instance, this);
        const UINT dpi = GetDpiForWindow(window_);
        bigIcon_ = LoadProgramIcon(iconName, GetSystemMetricsForDpi(SM_CXICON, dpi));
        smallIcon_ = LoadProgramIcon(iconName, GetSystemMetricsForDpi(SM_CXSMICON, dpi));
        SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
        SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
        const SIZE inner = client_.PutInFrame(window_);
        RECT outer{0, 0, inner.cx, inner.cy};
        AdjustWindowRectExForDpi(&outer, kFrameStyle, FALSE, 0, dpi);
        SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    ~FrameWidget() {
        if (window_) DestroyWindow(window_);
        if (bigIcon_) DestroyIcon(bigIcon_);
        if (smallIcon_) DestroyIcon(smallIcon_);
    }
    FrameWidget(const FrameWidget&) = delete;
    FrameWidget& operator=(const FrameWidget&) = delete;

    HWND Handle() const { return window_; }
    void Show() {
        ShowWindow(window_, SW_SHOW);
        UpdateWindow(window_);
        client_.RestoreFocus();
    }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        }
        auto* self = reinterpret_cast<FrameWidget*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        return self ? self->Handle(window, message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
    }

    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
            case WM_CLOSE:
                if (closing_) closing_();
                quitting_ = true;
                DestroyWindow(window);
                return 0;
            case WM_DESTROY:
                // Closed by the user or the client's end: the program's loop ends. (Destroyed
                // with this object, it leaves the loop alone.)
                if (quitting_) PostQuitMessage(0);
                return 0;
            case WM_NCDESTROY:
                window_ = nullptr;
                SetWindowLongPtrW(window, GWLP_USERDATA, 0);
                return DefWindowProcW(window, message, wParam, lParam);
            case WM_ACTIVATE:
                // The client is a child: the frame keeps its focus across activations.
                if (LOWORD(wParam) == WA_INACTIVE) {
                    HWND focus = GetFocus();
                    if (focus && client_.Handle() && IsChild(client_.Handle(), focus)) client_.lastFocus = focus;
                } else if (!IsIconic(window)) {
                    client_.RestoreFocus();
                }
                return 0;
            case WM_SETFOCUS: client_.RestoreFocus(); return 0;
            case WM_SETCURSOR:
                if (WaitCursorShown()) {
                    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
                    return TRUE;
                }
                break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    DialogWindow& client_;
    std::function<void()> closing_;
    HWND window_ = nullptr;
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    bool quitting_ = false;
};

FrameWindow::FrameWindow(Dialog& client, std::string_view caption, const char* iconName, std::function<void()> closing)
    : widget_(new FrameWidget(client.Window(), caption, iconName, std::move(closing))) {}

FrameWindow::~FrameWindow() {
    delete widget_;
}

void FrameWindow::Show() {
    widget_->Show();
}

HWND WindowOf(const FrameWindow& frame) {
    return frame.Widget().Handle();
}

}  // namespace dravlin::frontend::ui
