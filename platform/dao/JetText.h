#pragma once
// Jet's Japanese text comparison and LIKE patterns, as the layer installs them on its connections.
// Comparison folds case in every script, full and half width (half-width katakana with its sound
// marks joins into one character: "ｶﾞ" = "ガ"), and hiragana with katakana; kana then sort in
// syllabary order. Every character counts, U+0000 included.
#include <QString>
#include <string_view>

namespace JetText {

// <0, 0, >0 as Jet orders the two texts.
int Compare(const QString& a, const QString& b);
int CompareUtf8(std::string_view a, std::string_view b);
// Jet's LIKE: * any run, ? one character, # one digit, [a-z] [!x] lists and ranges, [*] a literal
// star; % and _ are ordinary characters. Folding as in Compare.
bool Like(const QString& text, const QString& pattern);
bool LikeUtf8(std::string_view text, std::string_view pattern);

}  // namespace JetText
