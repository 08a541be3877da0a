#pragma once

namespace kovalt {

/// Gives the application its style, font, icons and Qt's own texts in Chinese. Calling it again does nothing.
void SetUpLook();

} // namespace kovalt
