// One message table per dialog: which handler answers which notification of which control.
// A dialog keeps its table in a static member function, so the handlers may stay private; the
// controls are named by their ids in resources/resource_ids.h:
//
//   std::span<const ui::Message<WDVDlgMain>> WDVDlgMain::Messages() {
//       static const ui::Message<WDVDlgMain> table[] = {
//           ui::OnMouseOver(&WDVDlgMain::ShowHint),          // handler(int id): the control under the mouse
//           ui::OnClicked(kIdHelp, &WDVDlgMain::ShowHelp),
//           ui::OnFocus(kIdSingleFileName, &WDVDlgMain::RuleFocused),
//           ui::OnClicked(kIdGenerateMessage, &WDVDlgMain::RuleClicked),  // handler(int id): one for several
//           ui::OnSelectionChanged(kBrowserDirectories, &WDVBrowser::ShowSelectedDirectory),
//           ui::OnKeyTyped(kBrowserDirectories, &WDVBrowser::DirectoryKey),  // handler(int character)
//       };
//       return table;
//   }
//   ...and in the constructor: BindMessages(Messages());
//
// OnClicked(kIdOk, ...) and OnClicked(kIdCancel, ...) replace what OK and Cancel do (Cancel also answers
// Escape); without them OK ends the dialog with kIdOk when CanClose() agrees, Cancel with kIdCancel.
#pragma once

namespace dravlin::frontend::ui {

enum class Notify {
    Clicked,           // a button was pressed, or Enter/Escape for OK and Cancel
    FocusIn,           // the control got the keyboard focus
    SelectionChanged,  // the user changed the selection of a list or a drop-down list
    DoubleClicked,     // an item of a list was double-clicked
    MouseOver,         // the mouse entered or moved over a control or the dialog
    KeyTyped,          // a character was typed into a list, before the list's own handling
};

template <class D>
struct Message {
    Notify notify;
    int id;                          // the control; ignored for MouseOver
    void (D::*handler)() = nullptr;  // for notifications of one control
    // Gets the control's id (for MouseOver: the one under the mouse; for KeyTyped: the character).
    void (D::*valueHandler)(int) = nullptr;
};

template <class D>
constexpr Message<D> OnClicked(int id, void (D::*handler)()) {
    return {Notify::Clicked, id, handler};
}
template <class D>
constexpr Message<D> OnClicked(int id, void (D::*handler)(int id)) {
    return {Notify::Clicked, id, nullptr, handler};
}
template <class D>
constexpr Message<D> OnFocus(int id, void (D::*handler)()) {
    return {Notify::FocusIn, id, handler};
}
template <class D>
constexpr Message<D> OnFocus(int id, void (D::*handler)(int id)) {
    return {Notify::FocusIn, id, nullptr, handler};
}
template <class D>
constexpr Message<D> OnSelectionChanged(int id, void (D::*handler)()) {
    return {Notify::SelectionChanged, id, handler};
}
template <class D>
constexpr Message<D> OnDoubleClicked(int id, void (D::*handler)()) {
    return {Notify::DoubleClicked, id, handler};
}
template <class D>
constexpr Message<D> OnKeyTyped(int id, void (D::*handler)(int character)) {
    return {Notify::KeyTyped, id, nullptr, handler};
}
template <class D>
constexpr Message<D> OnMouseOver(void (D::*handler)(int id)) {
    return {Notify::MouseOver, -1, nullptr, handler};
}

}  // namespace dravlin::frontend::ui
