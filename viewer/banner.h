#pragma once
// The banner on the console: at the start of a batch run and, unless
// ZQ_FEATURE is on, after an interactive run has given the terminal back.
namespace qv {

// The title, the subtitle from column 23 and two lines about the program,
// then two empty lines; the text colour is 7 afterwards.
void WriteBatchBanner();

} // namespace qv
