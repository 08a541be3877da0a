#include "foundation/codes/chinese_numerals.h"

#include <algorithm>

namespace kovalt {
namespace {

constexpr QStringView kOneToNine = u"一二三四五六七八九";
constexpr QChar kTen = u'十';
constexpr int kLargestWritten = 15;
constexpr int kValueLimit = 100'000'000; // so that no text, however odd, overflows

/// 1 to 9, or 0 for any other character and outside the text.
int DigitAt(const QString& text, qsizetype index)
{
    return index >= 0 && index < text.size() ? static_cast<int>(kOneToNine.indexOf(text[index])) + 1 : 0;
}

} // namespace

QString NumberToChineseNumeral(const QString& text)
{
    const int number = text.toInt();
    if (number < 1 || number > kLargestWritten || QString::number(number) != text)
        return text;
    QString numeral;
    if (number >= 10)
        numeral += kTen;
    if (number != 10)
        numeral += kOneToNine[number % 10 - 1];
    return numeral;
}

QString ChineseDigitsToNumber(const QString& text)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (const int digit = DigitAt(text, i)) {
            result += QString::number(digit);
        } else if (text[i] == kTen) {
            if (!DigitAt(text, i - 1))
                result += u'1';
            if (!DigitAt(text, i + 1))
                result += u'0';
        } else {
            result += text[i];
        }
    }
    return result;
}

int ChineseNumeralValue(const QString& text)
{
    int value = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == kTen)
            value = value == 0 ? 10 : value * 10;
        else
            value += DigitAt(text, i) ? DigitAt(text, i) : -1;
        value = std::clamp(value, -kValueLimit, kValueLimit);
    }
    return value;
}

} // namespace kovalt
