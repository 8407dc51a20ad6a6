// The parameter download's script: the whole check, the write script and
// the channel writes above it, in the order each caller queues them.
#include "panels/download_script.h"

#include "commands/aq_outputs.h"
#include "common/device_state.h"
#include "common/transport_choice.h"
#include "link/link_control.h"
#include "panels/aq_output_panel.h"
#include "panels/aq_type_panel.h"
#include "panels/device_test_panel.h"
#include "panels/mac_gateway_panel.h"
#include "panels/panel_services.h"
#include "panels/parameter_panel.h"
#include "panels/sensor_panel.h"

namespace qlnf {

std::optional<RefusedDownloadValue> PanelDownloadSteps::refusedValue(const QString& procedure) {
  if (refusedByBuilders_)
    if (auto refused = refusedByBuilders_(procedure)) return refused;
  if (auto refused = p_.macGateway.refusedMac()) return refused;
  return p_.aqOutput.refusedCalibration();
}

bool PanelDownloadSteps::cmdSetPara_Vk() { return p_.parameter.cmdSetPara_Vk(); }
void PanelDownloadSteps::Command3_Click() { p_.sensor.Command3_Click(); }
void PanelDownloadSteps::Cmd_LeiCheck_Click() { p_.deviceTest.Cmd_LeiCheck_Click(); }
void PanelDownloadSteps::bt_WriteAQType_Click() { p_.aqType.bt_WriteAQType_Click(); }
void PanelDownloadSteps::bt_AQAdjust_Click() { p_.aqOutput.bt_AQAdjust_Click(); }

DownloadScript::DownloadScript(const PanelServices& services, std::unique_ptr<DownloadSteps> steps)
    : s_(services), steps_(std::move(steps)) {}

DownloadScript::~DownloadScript() = default;

DownloadScript::Outcome DownloadScript::queue(Caller caller, const QString& procedure) {
  // Whole or not at all: a value a write cannot take stops the download
  // before anything is queued, and a refused write script queues nothing
  // of the channel writes either.
  if (std::optional<RefusedDownloadValue> refused = steps_->refusedValue(procedure))
    return {End::ValueRefused, *std::move(refused)};
  if (!steps_->cmdSetPara_Vk()) return {End::WriteRefused, {}};
  if (caller == Caller::MirrorImport)
    queueImportWrites(procedure);
  else
    queueOrderWrites(procedure);
  return {};
}

// Pushed in this order, so they run 10 34 34 38 39 61 5.
void DownloadScript::queueImportWrites(const QString& procedure) {
  const DeviceConfiguration& config = s_.device;
  if (config.AiMaxIndex >= 0) {
    steps_->Command3_Click();
    steps_->Cmd_LeiCheck_Click();
  }
  if (config.AqMaxIndex < 0) return;
  steps_->bt_WriteAQType_Click();
  if (!pushAqZeroFullPair(procedure)) return;
  steps_->bt_AQAdjust_Click();
}

// Pushed in this order, so they run 61 10 34 34 38 39 5; a device without
// the channels skips what it has no channels for when the sequencer gets
// there.
void DownloadScript::queueOrderWrites(const QString& procedure) {
  steps_->Command3_Click();
  steps_->bt_WriteAQType_Click();
  pushAqZeroFullPair(procedure);
  steps_->bt_AQAdjust_Click();
  steps_->Cmd_LeiCheck_Click();
}

bool DownloadScript::pushAqZeroFullPair(const QString& procedure) {
  // The write script left AqZeroFullWritePending set: the first of the two
  // to run writes the zero values, the second the full scale.
  const int16_t zeroFull = s_.transport.serial ? kAqZeroFullWrite : kAqZeroFullWriteNet;
  for (const int32_t step : {kAqPairFullScale, kAqPairZero})
    if (!s_.link.pushCommand(zeroFull, step, procedure)) return false;
  return true;
}

}  // namespace qlnf
