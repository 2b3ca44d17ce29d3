#pragma once
// The program names Windows fonts. This maps each of them, once at start-up, to a
// font installed here, so that Japanese text never falls back to a face without kana.

// Installs the substitutions for the fonts that are present; a name whose stand-ins
// are all missing is left to Qt's own fallback.
void InstallFontSubstitutions();
