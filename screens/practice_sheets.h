// The printable practice sheets the asset build makes (a page per letter:
// both forms with their guide dots, lines to write on, the picture words):
// their asset names, the names their copies are saved under, and the pages
// of the open letters in the whole-alphabet sheet.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "screens/progress_store.h"

namespace sheets {

enum class Paper { kA4, kUsLetter };

// "A4" or "Letter", as the corner shows it.
std::string_view paperLabel(Paper paper);

// One letter's sheet: "sheets/practice_1_a4.pdf" ...
std::string letterSheet(int letter, Paper paper);
// ... saved as "brightpath-letter-A-a4.pdf".
std::string letterFileName(int letter, Paper paper);
// The whole alphabet, a page per letter in order: "sheets/practice_alphabet_a4.pdf",
// saved as "brightpath-alphabet-a4.pdf".
std::string alphabetSheet(Paper paper);
std::string alphabetFileName(Paper paper);

// The certificate for all 26 letters, with lines for the child's name and
// the day written by hand: "sheets/certificate_a4.pdf", saved as
// "brightpath-certificate-a4.pdf".
std::string certificateSheet(Paper paper);
std::string certificateFileName(Paper paper);

// The open letters' page numbers in the whole-alphabet sheet, as a print
// dialog takes them: "1-5", "1-3, 7, 9-10". Index 1..26 as openLetters gives.
std::string pageRanges(const std::array<bool, progress::kLetters + 1>& open);

}  // namespace sheets
