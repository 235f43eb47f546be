/*
 * Copies the layer's current help view into the public struct, field by field in declaration
 * order.
 */
#include "w16test/help.h"

#include "user/help/help_window.h"

namespace w16::testing {

ShownHelp ShownHelpWindow() {
  detail::HelpView v = detail::CurrentHelpView();
  return {v.window,    v.path, static_cast<HelpPage>(v.page), v.heading, v.rows, v.selection, v.top,
          v.visibleRows, v.keyword};
}

}  // namespace w16::testing
