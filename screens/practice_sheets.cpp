/*
 * Builds the asset paths and saved file names of the printable sheets for a paper size, and turns
 * the open letters into print ranges. Letter and alphabet sheets sit in the current content pack's
 * folder, so they follow the language played, while the certificate's path is the same for every
 * pack.
 */
#include "screens/practice_sheets.h"

#include "shell/content_pack.h"

namespace sheets {
namespace {

std::string_view paperSuffix(Paper paper) { return paper == Paper::kA4 ? "a4" : "us_letter"; }

const std::string& capital(int letter) { return content::current().letter(letter).capital; }

std::string folder() { return content::current().sheets() + "/"; }

}  // namespace

std::string_view paperLabel(Paper paper) { return paper == Paper::kA4 ? "A4" : "Letter"; }

std::string letterSheet(int letter, Paper paper) {
  return folder() + "practice_" + std::to_string(letter) + "_" + std::string(paperSuffix(paper)) +
         ".pdf";
}

std::string letterFileName(int letter, Paper paper) {
  // The saved name carries the pack's capital, whereas the asset is found by the letter's number.
  return "brightpath-letter-" + capital(letter) + "-" + std::string(paperSuffix(paper)) + ".pdf";
}

std::string alphabetSheet(Paper paper) {
  return folder() + "practice_alphabet_" + std::string(paperSuffix(paper)) + ".pdf";
}

std::string alphabetFileName(Paper paper) {
  return "brightpath-alphabet-" + std::string(paperSuffix(paper)) + ".pdf";
}

std::string certificateSheet(Paper paper) {
  return "sheets/certificate_" + std::string(paperSuffix(paper)) + ".pdf";
}

std::string certificateFileName(Paper paper) {
  return "brightpath-certificate-" + std::string(paperSuffix(paper)) + ".pdf";
}

std::string pageRanges(const std::array<bool, progress::kLetters + 1>& open) {
  std::string ranges;
  for (int first = 1; first <= progress::kLetters; ++first) {
    if (!open[first]) continue;
    // Stretches the run while the next letter is open; the bound keeps last + 1 inside the array.
    // With 1, 2, 3 and 7 open the result is "1-3, 7", and with none open it is empty.
    int last = first;
    while (last < progress::kLetters && open[last + 1]) ++last;
    if (!ranges.empty()) ranges += ", ";
    ranges += std::to_string(first);
    if (last > first) ranges += "-" + std::to_string(last);
    first = last;
  }
  return ranges;
}

}  // namespace sheets
