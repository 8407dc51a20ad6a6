#pragma once
// Where an AI channel's enable switch sits in the device's channel-enable
// bytes: the models with 6 and 12 channels leave gaps in the numbering.
namespace qlnf {

// Index into SysInfo.ChannelEnable whose flag channel k's enable button
// shows: k, but k - 2 for channels 8..15 when the highest AI index is 5 and
// k - 1 for channels 13..15 when it is 11.
inline int enablePosition(int channel, int aiMaxIndex) {
  if (aiMaxIndex == 5 && channel >= 8) return channel - 2;
  if (aiMaxIndex == 11 && channel >= 13) return channel - 1;
  return channel;
}

}  // namespace qlnf
