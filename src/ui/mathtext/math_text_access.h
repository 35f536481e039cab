#pragma once
// Marked-up text as screen readers see it: one text node named with its spoken reading (its
// formulas as symbols, never TeX), its pieces left out; a text that holds gap views keeps them
// as its children. A title's text is a heading.

namespace orva::ui {

// From the constructors of ContentText and RichMathText.
void installMathTextAccessibility();

} // namespace orva::ui
