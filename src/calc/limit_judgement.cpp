/*
 * Judges the result line in a fixed order: the rated power picks the band, and the band supplies
 * the limits the value texts are compared with.
 */
#include "calc/limit_judgement.h"

#include "calc/limit_assessment.h"

namespace emission {

std::array<std::optional<bool>, 4> ExceedancesOf(const Workbook& book, const LimitBand& band) {
    std::array<std::optional<bool>, 4> exceeds;
    for (std::size_t i = 0; i < kLimitQuantities.size(); ++i) {
        const std::string_view value = AssessedValueText(book, kLimitQuantities[i]);
        // Only PM may be missing; an empty CO, HC or NOx text still goes to ExceedsLimit.
        if (kLimitQuantities[i] != LimitQuantity::Pm || !value.empty())
            exceeds[i] = ExceedsLimit(band.limits[i], value, book.DecimalSeparator);
    }
    return exceeds;
}

LimitJudgement JudgeResultLine(const Workbook& book, const LimitChoice& choice, const EngineData& engine) {
    LimitJudgement judgement;
    judgement.set = choice.set;
    judgement.ratedPower = RatedPowerOf(book, engine);
    judgement.band = BandAt(choice, judgement.ratedPower.kw);
    judgement.bandText = (judgement.band ? BandText(*judgement.band) : std::string(kOutsideEveryBandText)) +
                         "\xA3\xA8\xB6\xEE\xB6\xA8\xB9\xA6\xC2\xCA " + judgement.ratedPower.text +  // （额定功率
                         "\xA3\xA9";                                                                 // ）
    judgement.cycleWarning = CycleWarning(*choice.set, book.state.ModeCount);
    // Without a band the value texts are not read, so a text that is no number raises nothing here
    // and the four entries stay empty.
    if (judgement.band)
        judgement.exceeds = ExceedancesOf(book, *judgement.band);
    return judgement;
}

}  // namespace emission
