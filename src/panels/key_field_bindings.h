#pragma once
// Each key field bound once to where it lives on the main window: its
// control (or the shared state it sets), how a value read from a parameter
// text is put there with the change handling the operator's own click would
// run, how the window's value is gathered back into the ParameterSnapshot
// that the mirror file and the upload are written from, and, for a field
// the parameter write sends, how it is gathered into SysParamWindow.
// records/ reads and writes the keys' texts and names no widget; this table
// is the controls' side of the same fields.
#include <functional>
#include <span>

#include "panels/parameter_files.h"
#include "records/parameter_key_table.h"
#include "records/parameter_snapshot.h"

namespace qlnf {

struct AqStationState;
struct DeviceState;
struct ProductionState;
struct SysParamWindow;

// Where the key fields live: the frames of their controls and the shared
// state some of them set. A put also runs the lists' change handlers, and
// the device number follows the serial number only from the command line.
struct KeyFieldPlaces {
  const ParameterFileFrames& frames;
  DeviceState& device;
  AqStationState& aqStation;
  ProductionState& production;
  const ParameterFileCalls& calls;
  KeySource source = KeySource::MirrorFile;
};

struct KeyBinding {
  KeyField field;
  // The read's value at `index` where the field lives. Throws for a list
  // value its list does not hold, or a date the picker does not take.
  std::function<void(const KeyFieldPlaces&, const ParameterRead&, int index)> put;
  // The field, every index of it, into the snapshot. Empty for a field
  // that other rows gather (the both-kinds tables) or that no snapshot
  // holds (the order's).
  std::function<void(const KeyFieldPlaces&, ParameterSnapshot&)> gather;
  // The field into what the parameter write sends; empty for a field the
  // write does not send.
  std::function<void(const ParameterFileFrames&, SysParamWindow&)> gatherWrite;
};

// One row per KeyField.
std::span<const KeyBinding> keyFieldBindings();

// The fields `read` filled, in its order. The fields put before a throw stay.
void putKeyFields(const KeyFieldPlaces& at, const ParameterRead& read);

// Every key field of the window and the shared state into `s`.
void gatherKeyFields(const KeyFieldPlaces& at, ParameterSnapshot& s);

// The window's values the parameter write sends; a list without a selection
// gives -1, and a control array too short for its field raises
// TrappedError::subscript().
SysParamWindow sysParamWindowOf(const ParameterFileFrames& frames);

}  // namespace qlnf
