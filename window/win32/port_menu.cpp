/*
 * Builds a popup menu from the entries, runs it until the user chooses or leaves it, and turns the
 * command ID back into the entry's device.
 */
#include "window/win32/port_menu.h"

#include <memory>
#include <type_traits>

namespace tavrel {
namespace {

struct MenuDestroyer {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
};
using Menu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDestroyer>;

// Command IDs from 1: TrackPopupMenu answers 0 for no choice.
constexpr UINT kFirstId = 1;

}  // namespace

std::string ChooseFromPortMenu(HWND owner, const std::vector<PortMenuEntry>& entries, POINT at) {
    const Menu menu(CreatePopupMenu());
    if (!menu) return {};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PortMenuEntry& entry = entries[i];
        UINT flags = MF_STRING;
        if (entry.marked) flags |= MF_CHECKED;
        // An empty device is also the answer for no choice, so such an entry is greyed and cannot
        // be picked.
        if (entry.device.empty()) flags |= MF_GRAYED;
        AppendMenuA(menu.get(), flags, kFirstId + i, MenuLabelText(entry.label).c_str());
        if (entry.marked) {
            MENUITEMINFOA radio{};
            radio.cbSize = sizeof radio;
            radio.fMask = MIIM_FTYPE;
            radio.fType = MFT_STRING | MFT_RADIOCHECK;
            // FALSE finds the item by its command ID, not its position; the radio type turns the
            // tick into a bullet.
            SetMenuItemInfoA(menu.get(), kFirstId + static_cast<UINT>(i), FALSE, &radio);
        }
    }
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN |
                                                                         TPM_TOPALIGN | TPM_NONOTIFY,
                                                         at.x, at.y, 0, owner, nullptr));
    // The third entry has ID 3 and comes back as index 2; 0, for no choice, is caught before the
    // unsigned subtraction.
    if (chosen < kFirstId || chosen - kFirstId >= entries.size()) return {};
    return entries[chosen - kFirstId].device;
}

}  // namespace tavrel
