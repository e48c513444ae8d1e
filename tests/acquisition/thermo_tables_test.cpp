// Thermocouple and platinum tables against the published curves: every degree of each ITS-90
// table both ways, the rows kept from older data, the ends, the shape of the C and L tables,
// and the platinum table against Callendar-Van Dusen.
#include <gtest/gtest.h>

#include <cmath>

#include "acquisition/temperature.h"
#include "acquisition/thermocouple.h"
#include "reference_temperature.h"

namespace {

struct TableIts90 {
  int index;
  char type;
  int first, last, points;
};

const TableIts90 kTables[] = {
    {0, 'J', -210, 1200, 27}, {1, 'K', -250, 1370, 33}, {2, 'T', -200, 400, 22},
    {3, 'S', -50, 1767, 32},  {4, 'B', 200, 1820, 36},  {5, 'E', -250, 1000, 33},
    {6, 'N', -250, 1300, 37},
};

TEST(ThermoTables, ReferenceFunctionsMatchTheirPublishedValues) {
  struct Anchor {
    char type;
    double t, mv;
  } const anchors[] = {
      {'K', 100, 4.096},  {'K', 1000, 41.276}, {'K', -200, -5.891}, {'J', 100, 5.269},
      {'J', 1200, 69.553}, {'J', 760, 42.919}, {'T', 100, 4.279},   {'T', -200, -5.603},
      {'S', 1000, 9.587}, {'B', 1000, 4.834},  {'E', 500, 37.005},  {'E', -200, -8.825},
      {'N', 1000, 36.256}, {'N', -200, -3.990},
  };
  for (const Anchor& a : anchors)
    EXPECT_NEAR(reference::EmfMv(a.type, a.t), a.mv, 0.0005) << a.type << " " << a.t;
}

TEST(ThermoTables, EveryDegreeOfEachTableAgreesWithIts90BothWays) {
  for (const TableIts90& tab : kTables) {
    SCOPED_TRACE(tab.type);
    EXPECT_EQ(TabMaxThermo[tab.index] + 1, tab.points);
    EXPECT_EQ(TabTempThermo[tab.index][0], tab.first);
    EXPECT_EQ(TabTempThermo[tab.index][TabMaxThermo[tab.index]], tab.last);
    double pireT = 0, pireE = 0;
    for (int t = tab.first; t <= tab.last; ++t) {
      const double e = reference::EmfMv(tab.type, t) / 1000.0;
      const double temp = RECUP_TEMP(static_cast<float>(e), tab.index);
      pireT = std::fmax(pireT, std::fabs(temp - t));
      const double v = RECUP_TENSION_DU_THERMOCOUPLE(static_cast<float>(t), static_cast<char>(tab.index));
      pireE = std::fmax(pireE, std::fabs(v - e) / (reference::SlopeMv(tab.type, t) / 1000.0));
    }
    EXPECT_LE(pireT, 0.5);
    EXPECT_LE(pireE, 0.5);
  }
}

TEST(ThermoTables, RowsKeptFromOlderDataAreExact) {
  EXPECT_EQ(TabTempThermo[0][0], -210);
  EXPECT_EQ(TabTensionThermo[0][0], -161912);
  EXPECT_EQ(TabTempThermo[0][TabMaxThermo[0]], 1200);
  EXPECT_EQ(TabTensionThermo[0][TabMaxThermo[0]], 1390725);
  EXPECT_EQ(TabTempThermo[1][TabMaxThermo[1]], 1370);
  EXPECT_EQ(TabTensionThermo[1][TabMaxThermo[1]], 1096136);
  EXPECT_EQ(TabTempThermo[7][0], 0);
  EXPECT_EQ(TabTensionThermo[7][0], 0);
  // The conversions reach them exactly (EMF unit 50 nV).
  EXPECT_FLOAT_EQ(RECUP_TENSION_DU_THERMOCOUPLE(1200, 0), 1390725 / 2e7);
  EXPECT_NEAR(RECUP_TEMP(1096136 / 2e7f, 1), 1370, 1e-3);
}

TEST(ThermoTables, OutsideTheTablesEndsAndSegmentsExtend) {
  for (int i = 0; i < cNbTableThermo; ++i) {
    SCOPED_TRACE(i);
    const int n = TabMaxThermo[i];
    const float premiere = TabTensionThermo[i][0] / 2e7f, derniere = TabTensionThermo[i][n] / 2e7f;
    // Temperatures beyond the table give its end EMFs.
    EXPECT_FLOAT_EQ(RECUP_TENSION_DU_THERMOCOUPLE(TabTempThermo[i][n] + 50.0f, static_cast<char>(i)), derniere);
    // Type B (4) follows its reference function below its table instead (temperature tests).
    if (i != 4) {
      EXPECT_FLOAT_EQ(RECUP_TENSION_DU_THERMOCOUPLE(TabTempThermo[i][0] - 50.0f, static_cast<char>(i)), premiere);
    }
    // EMFs beyond the table extend the end segments.
    const double pente = double(TabTempThermo[i][n] - TabTempThermo[i][n - 1]) /
                         (TabTensionThermo[i][n] - TabTensionThermo[i][n - 1]);
    const float au_dela = derniere + 2e-4f;
    EXPECT_NEAR(RECUP_TEMP(au_dela, i), TabTempThermo[i][n] + 2e-4 * 2e7 * pente, 0.05);
    EXPECT_LT(RECUP_TEMP(premiere - 1e-4f, i), TabTempThermo[i][0]);
  }
}

TEST(ThermoTables, TablesWithoutIts90HaveTheirShape) {
  struct Shape {
    int index, first, last, points;
  } const shapes[] = {{7, 0, 2320, 37}, {8, -200, 850, 37}, {9, -200, 850, 28}};
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.index);
    const int n = TabMaxThermo[s.index];
    EXPECT_EQ(n + 1, s.points);
    EXPECT_EQ(TabTempThermo[s.index][0], s.first);
    EXPECT_EQ(TabTempThermo[s.index][n], s.last);
    for (int k = 0; k < n; ++k) {
      EXPECT_LT(TabTempThermo[s.index][k], TabTempThermo[s.index][k + 1]) << k;
      EXPECT_LE(TabTensionThermo[s.index][k], TabTensionThermo[s.index][k + 1]) << k;
    }
  }
  // Table 9 carries ten times the type-L EMF at its points.
  for (int k = 0; k <= TabMaxThermo[9]; ++k) {
    const float t = TabTempThermo[9][k];
    const double l = RECUP_TENSION_DU_THERMOCOUPLE(t, 8) * 2e7;
    EXPECT_NEAR(TabTensionThermo[9][k], 10 * l, 0.005 * std::fabs(10 * l) + 50) << t;
  }
}

TEST(ThermoTables, PlatinumTableFollowsCallendarVanDusen) {
  double pire = 0;
  for (int t = -200; t <= 850; ++t) {
    const double ecart = std::fabs(CALCUL_TEMP_PT100(static_cast<float>(reference::Pt100Ohms(t))) - t);
    EXPECT_LE(ecart, 0.1 + 0.001 * std::abs(t)) << t;
    pire = std::fmax(pire, ecart);
    // The way back (probe voltage of the calibers) agrees as closely.
    const double r = RESISTANCE_PT100(static_cast<float>(t));
    EXPECT_NEAR(r, reference::Pt100Ohms(t), (0.1 + 0.001 * std::abs(t)) * 0.4) << t;
  }
  EXPECT_FLOAT_EQ(CALCUL_TEMP_PT100(100), 0.0f);
  EXPECT_FLOAT_EQ(CALCUL_TEMP_PT100(391), 851.773f);
  EXPECT_FLOAT_EQ(CALCUL_TEMP_PT100(450), CALCUL_TEMP_PT100(400));
  EXPECT_GT(CALCUL_TEMP_PT100(400), 851.773f);
  // Below 20 ohms the first segment stretches.
  EXPECT_NEAR(CALCUL_TEMP_PT100(5), -219.415 - 0.5 * (-196.509 + 219.415), 1e-3);
  // The probe-voltage span of the calibers: -200 and 850 degC.
  EXPECT_NEAR(TENSION_PT100(0, -200), -0.08151, 2e-4);
  EXPECT_NEAR(TENSION_PT100(0, 850), 0.290261, 5e-4);
}

}  // namespace
