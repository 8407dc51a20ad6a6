#pragma once
// The model code that a serial start sends first (serial command 100) for the
// model chosen in the model list: the device takes it as the kind it is to
// work as. Only the WUX/WQ and KTZ3 families take one.
#include <QString>
#include <cstdint>
#include <optional>

namespace qlnf {

// The code of a model text, compared exactly and case-sensitively; none for
// a text without a row (five models of the list have none: "WUX151",
// "WUX152", "WUX153", "WUX160", "WQ170").
std::optional<uint16_t> modelCodeOf(const QString& modelText);

// True when a serial start sends the model code first: the text begins with
// "W" or "KTZ3" and has a row. A model without a row sends nothing rather
// than the code of whatever model was started before it.
bool startSendsModelCode(const QString& modelText);

}  // namespace qlnf
