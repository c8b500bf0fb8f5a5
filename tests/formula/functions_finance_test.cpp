#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "formula/functions_finance.h"
#include "sheet/number.h"
#include "working_values.h"

namespace zel {
namespace {

using testing::W;
using testing::D;
using testing::kErr;
using testing::kNa;

using Money = WorkingValue (*)(const WorkingValue&, const WorkingValue&, const WorkingValue&);

TEST(FinanceFunctions, PaymentPresentAndFutureValue) {
    EXPECT_EQ(D(functions::pmt(W(1000), W(0), W(10))), 100.0);
    EXPECT_EQ(functions::pv(W(100), W(0), W(10)), kErr);
    EXPECT_EQ(functions::fv(W(100), W(0), W(10)), kErr);
    EXPECT_EQ(D(functions::fv(W(100), W(0.1), W(2))), 210.0);
    EXPECT_DOUBLE_EQ(D(functions::pmt(W(1000), W(0.1), W(2))), 1000 * 0.1 / (1 - std::pow(1.1, -2)));
    EXPECT_DOUBLE_EQ(D(functions::pv(W(100), W(0.1), W(2))), 100 * (1 - std::pow(1.1, -2)) / 0.1);
    EXPECT_DOUBLE_EQ(D(functions::pmt(W(10000), W(0.01), W(360))), 10000 * 0.01 / (1 - std::pow(1.01, -360)));
    // A period count that is not a small integer goes through exp and ln.
    EXPECT_DOUBLE_EQ(D(functions::fv(W(100), W(0.1), W(2.5))), 100 * (std::pow(1.1, 2.5) - 1) / 0.1);
    EXPECT_DOUBLE_EQ(D(functions::pmt(W(1000), W(0.05), W(40000))), 1000 * 0.05 / (1 - std::pow(1.05, -40000)));
    // The power's own errors: 0 to a negative power, a negative base with a
    // fractional exponent.
    EXPECT_EQ(functions::pmt(W(1000), W(-1), W(10)), kErr);
    EXPECT_EQ(functions::pv(W(100), W(-2), W(1.5)), kErr);
}

TEST(FinanceFunctions, FirstSpecialArgumentWins) {
    for (Money f : {functions::pmt, functions::pv, functions::fv}) {
        EXPECT_EQ(f(kNa, kErr, W(1)), kNa);
        EXPECT_EQ(f(W(1), kErr, kNa), kErr);
        EXPECT_EQ(f(W(1), W(0), kNa), kNa);  // before the rate of 0 is looked at
    }
}

WorkingValue npv_of(double rate, const std::vector<double>& flows) {
    return functions::npv(W(rate), flows.size(), [&](std::size_t i) { return W(flows[i]); });
}

WorkingValue irr_of(double guess, const std::vector<double>& flows) {
    return functions::irr(W(guess), flows.size(), [&](std::size_t i) { return W(flows[i]); });
}

TEST(FinanceFunctions, NetPresentValue) {
    EXPECT_DOUBLE_EQ(D(npv_of(0.1, {100, 100, 100})), 100 / 1.1 + 100 / 1.21 + 100 / 1.331);
    EXPECT_EQ(D(npv_of(0, {1, 2, 3})), 6.0);
    EXPECT_EQ(npv_of(0.1, {}), WorkingValue::zero());
    EXPECT_EQ(npv_of(-1, {100}), kErr);  // d = 1/0
    // The first special cash flow decides.
    EXPECT_EQ(functions::npv(W(0.1), 3, [](std::size_t i) { return i == 0 ? W(1) : (i == 1 ? kNa : kErr); }), kNa);
}

TEST(FinanceFunctions, InternalRateOfReturn) {
    const double expected = (60 + std::sqrt(60.0 * 60 + 4 * 100 * 60)) / 200 - 1;  // 0.13066...
    EXPECT_NEAR(D(irr_of(0.1, {-100, 60, 60})), expected, 1e-9);
    EXPECT_NEAR(D(irr_of(0.1, {-100, 60, 60})), 0.1307, 0.0001);
    EXPECT_NEAR(D(irr_of(0, {-1000, 300, 400, 500})), 0.0889633947, 1e-8);
    EXPECT_EQ(irr_of(0.1, {-100}), kErr);  // fewer than two values
    EXPECT_EQ(irr_of(0.1, {}), kErr);
    // x^2 + 1 has no root: Newton's steps wander for 20 steps, then ERR.
    EXPECT_EQ(irr_of(0.1, {1, 0, 1}), kErr);
    // A zero derivative: the step divides by zero.
    EXPECT_EQ(irr_of(-1, {1, 0, -1}), kErr);
    EXPECT_NEAR(D(irr_of(0.1, {-100, 60, 0})), -0.4, 1e-9);
    EXPECT_EQ(functions::irr(kNa, 2, [](std::size_t) { return W(1); }), kNa);
    EXPECT_EQ(functions::irr(W(0.1), 3, [](std::size_t i) { return i == 1 ? kNa : W(-100); }), kNa);
}

}  // namespace
}  // namespace zel
