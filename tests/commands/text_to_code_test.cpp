#include <gtest/gtest.h>

#include "commands/text_to_code.h"

using namespace qlnf;

TEST(TextToCode, ListTextsAndOlderSpellingsGiveTheirListPositions) {
  struct Case {
    const char* text;
    int code;
  };
  const Case cases[] = {
      // parity, with the older "Mark验"; case matters
      {"无校验", 0}, {"偶校验", 2}, {"Mark校验", 4}, {"Mark验", 4}, {"mark校验", 0},
      // data and stop bits, baud rates
      {"7位", 1}, {"2位", 1}, {"1200bps", 0}, {"1M bps", 9}, {"2Mbps", 10}, {"3.75M bps", 12}, {"2M bps", 0},
      // protocols, master/slave, cold junction
      {"ModbusASII", 2}, {"MPI", 7}, {"IO", 8}, {"主", 1}, {"YES", 1}, {"NO", 0},
      // sensor types, the empty text and the older names
      {"K", 12}, {"PT100", 13}, {"0~50mv", 16}, {"", 16}, {"Ni120", 17}, {"R200K", 17}, {"R470K", 18},
      {"-10~10V", 21}, {"空", 21}, {"0~20mA", 25}, {"0~10V", 26},
      // filter and rates; rates with filter are not in the table
      {"不滤波", 0}, {"无滤波", 0}, {"滤波", 1}, {"1.88Hz 4.8/5.6s", 7}, {"101.1Hz 360/420ms", 0},
      {"1.88Hz 19.2/22.4s", 0},
      // AQ types; no trimming
      {"开关量输出", 2}, {"电流输出", 1}, {" 电流输出", 0}, {"PT100 ", 0}, {"unknown", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextToCode(QString::fromUtf8(c.text)), c.code);
  }
  EXPECT_EQ(TextToCode(QString()), 16);  // a null text is the empty text
}
