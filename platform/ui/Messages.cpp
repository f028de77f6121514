// Key codes to typed characters for synthetic keyboard input and backends that deliver key
// presses without text (control keys, headless input).
#include "platform/ui/Messages.h"

namespace quor {

// Turns a virtual key and shift state into a single character and keeps no state. Ctrl and Alt
// rule out any text first, then letters, digits and the numeric pad are handled by range, and a
// switch covers the rest. Keys it does not list, such as arrows and function keys, give 0.
char KeyToChar(Word Key, TShiftState Shift) {
  const bool shift = Shift.Contains(ssShift);
  if (Shift.Contains(ssCtrl) || Shift.Contains(ssAlt)) return 0;
  if (Key >= 'A' && Key <= 'Z') return static_cast<char>(shift ? Key : Key - 'A' + 'a');
  if (Key >= '0' && Key <= '9') {
    // Indexed by the digit, so the order must stay that of keys 0 to 9: Shift with '2' picks index
    // 2, '@'.
    static const char kShifted[] = ")!@#$%^&*(";
    return shift ? kShifted[Key - '0'] : static_cast<char>(Key);
  }
  if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9) return static_cast<char>('0' + Key - VK_NUMPAD0);
  switch (Key) {
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    case VK_SPACE: return ' ';
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case VK_OEM_1: return shift ? ':' : ';';
    case VK_OEM_PLUS: return shift ? '+' : '=';
    case VK_OEM_COMMA: return shift ? '<' : ',';
    case VK_OEM_MINUS: return shift ? '_' : '-';
    case VK_OEM_PERIOD: return shift ? '>' : '.';
    case VK_OEM_2: return shift ? '?' : '/';
    case VK_OEM_3: return shift ? '~' : '`';
    case VK_OEM_4: return shift ? '{' : '[';
    case VK_OEM_5: return shift ? '|' : '\\';
    case VK_OEM_6: return shift ? '}' : ']';
    case VK_OEM_7: return shift ? '"' : '\'';
    default: return 0;
  }
}

}  // namespace quor
