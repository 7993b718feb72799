/*
 * Judges whether an engine test is valid and words the verdict. For each mode column the cells are
 * read into one record, from which fa, λ and BSFC are computed, rounded to their shown decimals
 * and flagged against their bounds; the weighting factors are summed after the last mode.
 * ValidityBuilder gathers the failures in side lists as it goes, then turns them into messages and
 * a summary. Only an fa out of band, a value that cannot be computed or a bad factor sum makes the
 * test invalid; other findings become warnings. fa reads the Ps row of the result sheet, so the
 * compute run comes first.
 */
#include "calc/test_validity.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "calc/cell_reading.h"
#include "sheets/sheet_layout.h"

namespace emission {

namespace {

// Texts in code page 936.
constexpr std::string_view kValid = "\xD3\xD0\xD0\xA7";                 // 有效
constexpr std::string_view kInvalid = "\xCE\xDE\xD0\xA7\xA3\xBA";       // 无效：
constexpr std::string_view kJoin = "\xA3\xBB";                          // ；
constexpr std::string_view kListJoin = "\xA1\xA2";                      // 、
constexpr std::string_view kNotApplicable = "\xA1\xAA";                 // —
// The trailing space belongs to the text, so a mode number can be appended directly.
constexpr std::string_view kMode = "\xB9\xA4\xBF\xF6 ";                 // 工况
constexpr std::string_view kOf = " \xB5\xC4 ";                          // 的
constexpr std::string_view kColon = "\xA3\xBA";                         // ：
constexpr std::string_view kCannotCompute = "\xCE\xDE\xB7\xA8\xBC\xC6\xCB\xE3\xA3\xA8";  // 无法计算（
constexpr std::string_view kClose = "\xA3\xA9";                          // ）
constexpr std::string_view kBeyondRange =
    "\xBC\xC6\xCB\xE3\xBD\xE1\xB9\xFB\xB3\xAC\xB3\xF6\xCA\xFD\xD6\xB5\xB7\xB6\xCE\xA7";  // 计算结果超出数值范围
// The literal is split because a hex escape takes in every hex digit that follows: unsplit, the 0
// would become part of \xDC. The range texts below are split for the same reason.
constexpr std::string_view kNoDryPressure = "ps\xA1\xDC" "0";  // ps≤0
constexpr std::string_view kAtAbsoluteZero =
    " \xB2\xBB\xB8\xDF\xD3\xDA\xBE\xF8\xB6\xD4\xC1\xE3\xB6\xC8";  // 不高于绝对零度
constexpr std::string_view kFaOutOfBand = " \xB5\xC4 fa \xB3\xAC\xB3\xF6 0.96\xA8\x43" "1.06";  // 的 fa 超出 0.96–1.06
constexpr std::string_view kLambda = "\xA6\xCB";                                   // λ
constexpr std::string_view kBsfc = "\xB1\xC8\xD3\xCD\xBA\xC4";                     // 比油耗
constexpr std::string_view kFactorSum = "\xC8\xA8\xD6\xD8\xCF\xB5\xCA\xFD\xD6\xAE\xBA\xCD";  // 权重系数之和
constexpr std::string_view kFactorSumOutside = " \xB3\xAC\xB3\xF6 1\xA1\xC0" "0.0002";  // 超出 1±0.0002
constexpr std::string_view kLambdaLow = " \xB5\xCD\xD3\xDA 1.0";                // 低于 1.0
constexpr std::string_view kLambdaHigh = " \xB8\xDF\xD3\xDA 10";                // 高于 10
constexpr std::string_view kBsfcOutside =
    " g/kW.h \xB3\xAC\xB3\xF6 150\xA8\x43" "400 g/kW.h";                      // g/kW.h 超出 150–400 g/kW.h
constexpr std::string_view kNegative = " \xCE\xAA\xB8\xBA\xD6\xB5";             // 为负值
constexpr std::string_view kPhiOutside = " \xB3\xAC\xB3\xF6 0\xA8\x43" "100";   // 超出 0–100
constexpr std::string_view kNoFuel = "\xC8\xBC\xD3\xCD\xC1\xF7\xC1\xBF\xCE\xAA\xC1\xE3";  // 燃油流量为零
constexpr std::string_view kNoAir = "\xBD\xF8\xC6\xF8\xC1\xF7\xC1\xBF\xCE\xAA\xC1\xE3";   // 进气流量为零

constexpr double kAbsoluteZeroOffset = 273.15;  // K at 0 ℃
constexpr double kReferencePressure = 99;       // kPa
constexpr double kReferenceTemperature = 298;   // K
constexpr double kStoichiometricAirFuel = 14.5;
constexpr double kLowestLambda = 1.0, kHighestLambda = 10;
constexpr double kLowestBsfc = 150, kHighestBsfc = 400;

// The cells of one mode that the checks read.
struct ModeCells {
    // All but ps come from the test-data sheet; ps is read from the result sheet.
    CellReading bh, gah, t, pa, phi, power, ps;
    std::array<CellReading, 3> concentrations;  // CO, HC, NOx
};

ModeCells ReadMode(const Workbook& book, int col) {
    const char separator = book.DecimalSeparator;
    const auto data = [&](int row) { return ReadCellAsDouble(book.testData, col, row, separator); };
    // The values fill ModeCells by position and nearly all have the same type, so this order must
    // match the member declarations; a swap would compile and mix up the quantities.
    return {data(data_row::kBh),
            data(data_row::kGah),
            data(data_row::kT),
            data(data_row::kPa),
            data(data_row::kPhi),
            data(data_row::kP),
            ReadCellAsDouble(book.results, col, result_row::kPs, separator),
            {data(data_row::kCo), data(data_row::kHc), data(data_row::kNox)}};
}

// An empty value with the flag set marks a failure. NotApplicable leaves the flag clear, and
// noteNotComputable tells the two apart by nothing else.
CheckedValue CannotCompute(std::string_view why) {
    return {std::nullopt, std::string(kCannotCompute).append(why).append(kClose), true};
}

CheckedValue NotApplicable() { return {std::nullopt, std::string(kNotApplicable), false}; }

// The first of the readings that has no value, or none.
const CellReading* FirstMissing(std::initializer_list<const CellReading*> readings) {
    // The order of the list decides which cell is named when several are unreadable. The returned
    // pointer refers to the caller's reading, not to the list, so it outlives the call.
    for (const CellReading* reading : readings)
        if (!reading->value)
            return reading;
    return nullptr;
}

// A computed value shown with its decimals, flagged where the shown value lies outside [lowest, highest].
CheckedValue Shown(double value, int decimals, double lowest, double highest, char separator) {
    // NaN compares false with both bounds and would otherwise pass as unflagged.
    if (!std::isfinite(value))
        return CannotCompute(kBeyondRange);
    const ShownNumber shown = ShowFixed(value, decimals, separator);
    // The rounded value is compared, not the computed one: with three decimals 1.0604 shows as
    // 1.060 and lies within a limit of 1.06, while 1.0608 shows as 1.061 and is flagged.
    return {shown.value, shown.text, shown.value < lowest || shown.value > highest};
}

// Works through the formula in kPa and K. For example, 1000 mbar, 50 % humidity, Ps 3 kPa and 25 ℃
// give a dry pressure of 100 − 1.5 = 98.5 kPa and 298.15 K; naturally aspirated, fa = (99 / 98.5)
// × (298.15 / 298)^0.7 ≈ 1.0054, shown as 1.005.
CheckedValue AtmosphericFactor(const ModeCells& cells, Aspiration aspiration, const std::string& temperatureLabel,
                               char separator) {
    if (const CellReading* missing = FirstMissing({&cells.pa, &cells.phi, &cells.ps, &cells.t}))
        return CannotCompute(missing->problem);
    const double dryPressure = *cells.pa.value / 10 - (*cells.phi.value / 100) * *cells.ps.value;  // kPa
    // The pressure is a divisor and the base of a fractional power, so it must be above zero. NaN
    // needs its own test, as it is not <= 0.
    if (std::isnan(dryPressure) || dryPressure <= 0)
        return CannotCompute(kNoDryPressure);
    const double temperature = *cells.t.value + kAbsoluteZeroOffset;  // K
    // Written as a negation so that NaN is refused too.
    if (!(temperature > 0))
        return CannotCompute(temperatureLabel + std::string(kAtAbsoluteZero));
    const double pressureRatio = kReferencePressure / dryPressure;
    const double temperatureRatio = temperature / kReferenceTemperature;
    const double fa = aspiration == Aspiration::Natural
                          ? pressureRatio * std::pow(temperatureRatio, 0.7)
                          : std::pow(pressureRatio, 0.7) * std::pow(temperatureRatio, 1.5);
    return Shown(fa, 3, kLowestFa, kHighestFa, separator);
}

// λ, flagged only at a mode with power; "—" without fuel flow.
CheckedValue Lambda(const ModeCells& cells, char separator) {
    if (const CellReading* missing = FirstMissing({&cells.gah, &cells.bh}))
        return CannotCompute(missing->problem);
    // Tested after the missing cells, so an unreadable air flow is reported even where the fuel
    // flow is zero. It also keeps zero out of the divisor: an air flow of 290 with a fuel flow of
    // 10 gives 290 / 145 = 2.00.
    if (*cells.bh.value == 0)
        return NotApplicable();
    CheckedValue lambda =
        Shown(*cells.gah.value / (*cells.bh.value * kStoichiometricAirFuel), 2, kLowestLambda, kHighestLambda, separator);
    // Lifts only the range flag; a result without a value keeps its flag and still makes the test
    // invalid. An unreadable power cell lifts the flag as well, but the BSFC check then reports
    // that cell.
    if (lambda.value && !(cells.power.value && *cells.power.value > 0))
        lambda.flagged = false;
    return lambda;
}

// BSFC in g/kW.h, flagged only at a mode with at least 10 % of the rated power; "—" without power.
CheckedValue SpecificFuelConsumption(const ModeCells& cells, const std::optional<double>& ratedKw, char separator) {
    if (const CellReading* missing = FirstMissing({&cells.bh, &cells.power}))
        return CannotCompute(missing->problem);
    const double power = *cells.power.value;
    // Negative power ends here too, and is reported by the sign check in checkMode.
    if (power <= 0)
        return NotApplicable();
    CheckedValue bsfc = Shown(*cells.bh.value * 1000 / power, 1, kLowestBsfc, kHighestBsfc, separator);
    // With a rated power of 100 kW a mode at 10 kW is checked (10 × 10 >= 100) and one at 9.9 kW
    // is not. Without a known rated power the range flag is lifted at every mode.
    if (bsfc.value && !(ratedKw && power * 10 >= *ratedKw))
        bsfc.flagged = false;
    return bsfc;
}

// Serves a single build(): the side lists only grow, and the result is moved out at the end.
class ValidityBuilder {
public:
    ValidityBuilder(const Workbook& book, const EngineData& engine) : book_(book), separator_(book.DecimalSeparator) {
        // checkMode takes the rated power and the aspiration from result_, so both are set before
        // any mode is checked.
        result_.ratedPower = RatedPowerOf(book, engine);
        result_.aspiration = engine.aspiration;
    }

    TestValidity build() {
        const int modes = book_.state.ModeCount;
        // The mode count is also the last column number, hence <=, and the column number is the
        // mode number shown in messages.
        for (int col = kFirstModeCol; col <= modes; ++col)
            result_.modes.push_back(checkMode(col));
        checkFactorSum(modes);
        finish();
        return std::move(result_);
    }

private:
    std::string modePrefix(int col) const { return std::string(kMode) + std::to_string(col); }

    std::string label(int row) const { return book_.testData.text(kHeadingCol, row); }

    // Records failures only; a "—" has no value either, but its flag is clear.
    void noteNotComputable(int col, std::string_view quantity, const CheckedValue& value) {
        if (!value.value && value.flagged)
            notComputable_.push_back(modePrefix(col) + std::string(kOf) + std::string(quantity) + value.text);
    }

    ModeValidity checkMode(int col) {
        const ModeCells cells = ReadMode(book_, col);
        ModeValidity mode;
        mode.fa = AtmosphericFactor(cells, result_.aspiration, label(data_row::kT), separator_);
        mode.lambda = Lambda(cells, separator_);
        mode.bsfc = SpecificFuelConsumption(cells, result_.ratedPower.kw, separator_);
        noteNotComputable(col, "fa ", mode.fa);
        noteNotComputable(col, std::string(kLambda) + " ", mode.lambda);
        noteNotComputable(col, std::string(kBsfc), mode.bsfc);
        // An fa without a value was noted above, so testing for a value keeps the mode from being
        // reported twice.
        if (mode.fa.value && mode.fa.flagged)
            faOutOfBand_.push_back(col);

        const std::string prefix = modePrefix(col) + std::string(kColon);
        const auto warn = [&mode, &prefix](const std::string& text) { mode.warnings.push_back(prefix + text); };
        // These two checks skip flagged values that are empty, which are already reasons for
        // invalidity and have no digits to show.
        if (mode.lambda.value && mode.lambda.flagged)
            warn(std::string(kLambda) + " " + mode.lambda.text +
                 std::string(*mode.lambda.value < kLowestLambda ? kLambdaLow : kLambdaHigh));
        if (mode.bsfc.value && mode.bsfc.flagged)
            warn(std::string(kBsfc) + " " + mode.bsfc.text + std::string(kBsfcOutside));
        // Quantities that cannot be negative in a sound measurement. Each is named in the warning
        // by its row heading from the sheet, and unreadable cells are passed over.
        const std::array<std::pair<int, const CellReading*>, 6> signedCells{{
            {data_row::kBh, &cells.bh},
            {data_row::kGah, &cells.gah},
            {data_row::kCo, &cells.concentrations[0]},
            {data_row::kHc, &cells.concentrations[1]},
            {data_row::kNox, &cells.concentrations[2]},
            {data_row::kP, &cells.power},
        }};
        for (const auto& [row, reading] : signedCells)
            if (reading->value && *reading->value < 0)
                warn(label(row) + std::string(kNegative));
        if (cells.phi.value && (*cells.phi.value < 0 || *cells.phi.value > 100))
            warn(label(data_row::kPhi) + " " + ShortestText(*cells.phi.value, separator_) + std::string(kPhiOutside));
        if (cells.bh.value && *cells.bh.value == 0)
            warn(std::string(kNoFuel));
        if (cells.gah.value && *cells.gah.value == 0)
            warn(std::string(kNoAir));
        return mode;
    }

    // Stops at the first unreadable factor, since a partial sum would say nothing. Three factors
    // of 0.3333 add up to 0.9999 and pass; three of 0.333 give 0.9990 and are flagged. If there
    // are no modes the sum is 0, which is out of range, so the test is invalid.
    void checkFactorSum(int modes) {
        double sum = 0;
        for (int col = kFirstModeCol; col <= modes; ++col) {
            const CellReading factor = ReadCellAsDouble(book_.testData, col, data_row::kFactor, separator_);
            if (!factor.value) {
                result_.factorSum = CannotCompute(modePrefix(col) + std::string(kOf) + factor.problem);
                sumReason_ = std::string(kFactorSum) + result_.factorSum.text;
                return;
            }
            sum += *factor.value;
        }
        result_.factorSum = Shown(sum, 4, kLowestFactorSum, kHighestFactorSum, separator_);
        if (!result_.factorSum.value)
            sumReason_ = std::string(kFactorSum) + result_.factorSum.text;
        else if (result_.factorSum.flagged)
            sumReason_ = std::string(kFactorSum) + " " + result_.factorSum.text + std::string(kFactorSumOutside);
    }

    // The order matters: the verdict and the summary are taken while messages holds only reasons
    // for invalidity. Adding the warnings earlier would make a test with a mere warning invalid.
    void finish() {
        std::vector<std::string>& messages = result_.messages;
        if (!faOutOfBand_.empty()) {
            std::string modes;
            // Modes out of band share one message, whereas each value that cannot be computed has
            // its own.
            for (const int col : faOutOfBand_)
                modes.append(modes.empty() ? "" : kListJoin).append(std::to_string(col));
            messages.push_back(std::string(kMode) + modes + std::string(kFaOutOfBand));
        }
        messages.insert(messages.end(), notComputable_.begin(), notComputable_.end());
        if (!sumReason_.empty())
            messages.push_back(sumReason_);
        result_.valid = messages.empty();
        if (result_.valid) {
            result_.summary = kValid;
        } else {
            result_.summary = kInvalid;
            for (std::size_t i = 0; i < messages.size(); ++i)
                result_.summary.append(i == 0 ? "" : kJoin).append(messages[i]);
        }
        for (const ModeValidity& mode : result_.modes)
            messages.insert(messages.end(), mode.warnings.begin(), mode.warnings.end());
    }

    // Held by reference, so the workbook must outlive the builder.
    const Workbook& book_;
    const char separator_;
    TestValidity result_;
    std::vector<int> faOutOfBand_;
    std::vector<std::string> notComputable_;
    std::string sumReason_;
};

}  // namespace

TestValidity AssessTestValidity(const Workbook& book, const EngineData& engine) {
    return ValidityBuilder(book, engine).build();
}

}  // namespace emission
