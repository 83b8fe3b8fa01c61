#pragma once

namespace tavrel {

// FLTK reads its options (the focus drawn, the arrow keys, dragging text)
// from its preference files the first time any widget asks for one, and
// writes those files straight back: ~/.fltk/fltk.org/fltk.prefs, which no
// package owns and a purge leaves behind. Asked here once, before any
// widget, where no such file can be read or made, so FLTK keeps its
// defaults and never looks at the files again.
void TakeFltksOptionsWithoutTheirFiles();

}  // namespace tavrel
