/*
 * Plays the device-choice dialog as a model. Open copies the record's current choice and fills the
 * controls, and each player action changes one control and then runs OnCommand. OK or Cancel sets
 * the end code, which ends the dialog. UpdateControls rebuilds both combo boxes from the global
 * device list on every change, so the device combo's selection is the record's index in that list,
 * and each mode entry's itemData is the mode's index in that record's modeList.
 * DeviceEnum_ChangeDeviceDialog pairs a fresh model with the installed runner and turns its end
 * code into a result.
 */
#include "render/ChangeDeviceDialog.h"

#include <cstdio>

namespace {

ChangeDeviceRunner_t& Runner()
{
    // A function-local static exists from first use, whichever of SetChangeDeviceRunner and
    // DeviceEnum_ChangeDeviceDialog is called first.
    static ChangeDeviceRunner_t runner;
    return runner;
}

std::string ModeText(const gfx::SurfaceDesc_t& mode)
{
    char text[64];
    // An 800 by 600 mode of 16 bits reads "800 x 600 x 16".
    std::snprintf(text, sizeof text, "%ld x %ld x %ld", static_cast<long>(mode.width), static_cast<long>(mode.height),
                  static_cast<long>(mode.pixelFormat.bitCount));
    return text;
}

bool IsStereoMode(const gfx::SurfaceDesc_t& mode)
{
    return (mode.caps.caps2 & gfx::CAPS2_STEREOSURFACELEFT) != 0;
}

} // namespace

ChangeDeviceDialog_t::ChangeDeviceDialog_t(bool withStereoCheck)
{
    stereoCheck.present = withStereoCheck;
}

bool ChangeDeviceDialog_t::Open(DeviceInfo** result)
{
    // The end code is cleared before the null check, so the model does not read as ended right
    // after Open, even when Open fails.
    m_result = result;
    m_endCode = 0;
    if (!result || !*result)
        return false;
    // OK compares against these originals to tell a change from no change.
    m_origDevice = *result;
    m_origModeIndex = static_cast<int>(m_origDevice->chosenModeIndex);
    m_origWindowed = m_origDevice->runWindowed != 0;
    m_origStereo = m_origDevice->useStereo != 0;
    UpdateControls(m_origDevice, m_origModeIndex, m_origWindowed, m_origStereo);
    return true;
}

void ChangeDeviceDialog_t::SelectDevice(int index)
{
    // Only this action passes deviceSelected as true, so only a device pick loads that record's
    // own stored settings into the controls.
    if (IsEnded() || index < 0 || index >= static_cast<int>(deviceCombo.entries.size()))
        return;
    deviceCombo.selection = index;
    OnCommand(IDC_DEVICE_COMBO, true);
}

void ChangeDeviceDialog_t::ClickWindowed()
{
    if (IsEnded() || !windowedCheck.present || !windowedCheck.enabled)
        return;
    windowedCheck.checked = !windowedCheck.checked;
    OnCommand(IDC_WINDOWED_CHECK, false);
}

void ChangeDeviceDialog_t::ClickStereo()
{
    if (IsEnded() || !stereoCheck.present || !stereoCheck.enabled)
        return;
    stereoCheck.checked = !stereoCheck.checked;
    OnCommand(IDC_STEREO_CHECK, false);
}

void ChangeDeviceDialog_t::SelectMode(int index)
{
    // While windowed, the mode list is disabled and takes no picks.
    if (IsEnded() || !modeCombo.enabled || index < 0 || index >= static_cast<int>(modeCombo.entries.size()))
        return;
    modeCombo.selection = index;
    OnCommand(IDC_MODE_COMBO, false);
}

void ChangeDeviceDialog_t::PressOk()
{
    if (!IsEnded())
        OnCommand(IDOK_BUTTON, false);
}

void ChangeDeviceDialog_t::PressCancel()
{
    if (!IsEnded())
        OnCommand(IDCANCEL_BUTTON, false);
}

DeviceInfo* ChangeDeviceDialog_t::SelectedDevice() const
{
    DeviceInfo* list = nullptr;
    uint32_t count = 0;
    DeviceEnum_GetList(&list, &count);
    // Every record is listed in list order, so the selection is the record's index; with nothing
    // selected this returns null.
    if (deviceCombo.selection < 0 || static_cast<uint32_t>(deviceCombo.selection) >= count)
        return nullptr;
    return &list[deviceCombo.selection];
}

int ChangeDeviceDialog_t::SelectedModeIndex() const
{
    if (modeCombo.selection < 0 || modeCombo.selection >= static_cast<int>(modeCombo.entries.size()))
        return -1;
    // This is the mode's index in modeList, which differs from the entry index once stereo
    // filtering skips modes.
    return static_cast<int>(modeCombo.entries[modeCombo.selection].itemData);
}

void ChangeDeviceDialog_t::OnCommand(int id, bool deviceSelected)
{
    // The state as the controls show it.
    DeviceInfo* device = SelectedDevice();
    int modeIndex = SelectedModeIndex();
    bool windowed = windowedCheck.present && windowedCheck.checked;
    bool stereo = stereoCheck.present && stereoCheck.checked;

    if (id == IDOK_BUTTON) {
        // For example, the same record and mode with only the windowed box toggled counts as a
        // change and is stored.
        const bool unchanged = device == m_origDevice && modeIndex == m_origModeIndex && windowed == m_origWindowed &&
                               stereo == m_origStereo;
        // Without a device or a listed mode there is no choice to store: that closes like Cancel.
        const bool valid = device && modeIndex >= 0 && static_cast<uint32_t>(modeIndex) < device->modeCount;
        // modeIndex is bounded by modeCount because it indexes modeList below.
        if (unchanged || !valid) {
            m_endCode = IDCANCEL_BUTTON;
            return;
        }
        *m_result = device;
        // The choice is written into the selected record, which may differ from the one the dialog
        // opened on; the opening record keeps its own settings.
        device->runWindowed = windowed ? 1 : 0;
        device->useStereo = stereo ? 1 : 0;
        device->chosenModeIndex = static_cast<uint32_t>(modeIndex);
        device->chosenMode = device->modeList[modeIndex];
        m_endCode = IDOK_BUTTON;
        return;
    }
    if (id == IDCANCEL_BUTTON) {
        m_endCode = IDCANCEL_BUTTON;
        return;
    }
    // Any other command rebuilds the controls, keeping the edited values; toggling windowed, for
    // example, keeps the mode index.
    if (!device)
        return;
    if (id == IDC_DEVICE_COMBO && deviceSelected) {
        // A newly picked device shows its own settings, not the ones edited for the previous one.
        modeIndex = static_cast<int>(device->chosenModeIndex);
        windowed = device->runWindowed != 0;
        stereo = device->useStereo != 0;
    }
    UpdateControls(device, modeIndex, windowed, stereo);
}

void ChangeDeviceDialog_t::UpdateControls(DeviceInfo* record, int modeIndex, bool windowed, bool stereo)
{
    DeviceInfo* list = nullptr;
    uint32_t count = 0;
    DeviceEnum_GetList(&list, &count);
    deviceCombo.entries.clear();
    deviceCombo.selection = -1;
    modeCombo.entries.clear();
    modeCombo.selection = -1;
    // A record that cannot draw on the desktop is always shown full-screen, whatever was asked.
    if (!record->desktopCompatible)
        windowed = false;
    for (uint32_t i = 0; i < count; ++i) {
        DeviceInfo& rec = list[i];
        deviceCombo.entries.push_back({rec.deviceName, static_cast<intptr_t>(i)});
        if (&rec != record)
            continue;
        deviceCombo.selection = static_cast<int>(i);
        windowedCheck.enabled = rec.desktopCompatible != 0;
        windowedCheck.checked = windowed;
        if (stereoCheck.present) {
            // Stereo is offered only full-screen and only for a record with a stereo mode.
            stereoCheck.enabled = rec.stereoCompatible && !windowed;
            stereoCheck.checked = stereo;
        }
        // Windowed drawing uses the desktop's mode, so the mode list and its group are greyed out.
        modeCombo.enabled = !windowed;
        modesGroupEnabled = !windowed;
        for (uint32_t m = 0; m < rec.modeCount; ++m) {
            const gfx::SurfaceDesc_t& mode = rec.modeList[m];
            if (stereo && !IsStereoMode(mode))
                continue;
            modeCombo.entries.push_back({ModeText(mode), static_cast<intptr_t>(m)});
            const int entry = static_cast<int>(modeCombo.entries.size()) - 1;
            if (static_cast<int>(m) == modeIndex)
                modeCombo.selection = entry;
            // The first stereo mode stands in for a chosen mode that is not listed.
            if (stereo && modeCombo.selection < 0)
                modeCombo.selection = entry;
        }
    }
}

ChangeDeviceRunner_t SetChangeDeviceRunner(ChangeDeviceRunner_t runner)
{
    // The old runner is moved out before the new one goes in, so the caller gets it back intact.
    ChangeDeviceRunner_t previous = std::move(Runner());
    Runner() = std::move(runner);
    return previous;
}

gfx::Result_t DeviceEnum_ChangeDeviceDialog(DeviceInfo** device)
{
    // The model is built without a stereo check box.
    ChangeDeviceDialog_t dialog;
    // No dialog to show counts as cancelled.
    if (!Runner() || !dialog.Open(device))
        return gfx::E_FAIL;
    // If the runner returns without pressing OK or Cancel, the end code stays zero and the result
    // is E_FAIL.
    Runner()(dialog);
    return dialog.EndCode() == IDOK_BUTTON ? gfx::S_OK : gfx::E_FAIL;
}
