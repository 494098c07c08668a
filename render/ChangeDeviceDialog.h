#pragma once
// The "Change device" dialog as a model of its controls: the device list, the "Use desktop &window"
// check box, the full-screen mode list with its group box, and OK/Cancel. It works on the device
// list: it shows every record, and on OK writes the choice into the chosen record and hands the
// record back. The program has no dialog window for it: DeviceEnum_ChangeDeviceDialog plays it through
// an installed runner (the player's part), and without one the dialog counts as not shown, which
// answers like Cancel. UI thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/Result.h"
#include "render/DeviceEnum.h"

// Control identifiers of the dialog.
inline constexpr int IDD_CHANGEDEVICE = 144;
inline constexpr int IDC_DEVICE_COMBO = 1000;
inline constexpr int IDC_MODE_COMBO = 1001;
inline constexpr int IDC_WINDOWED_CHECK = 1012;
inline constexpr int IDC_STEREO_CHECK = 1013;
inline constexpr int IDC_MODES_GROUP = 1014;
inline constexpr int IDOK_BUTTON = 1;
inline constexpr int IDCANCEL_BUTTON = 2;

class ChangeDeviceDialog_t
{
public:
    struct ComboEntry_t
    {
        std::string text;
        intptr_t itemData = 0;
    };
    struct Combo_t
    {
        std::vector<ComboEntry_t> entries;
        int selection = -1; // -1: none
        bool enabled = true;
    };
    struct Check_t
    {
        bool present = true;
        bool enabled = true;
        bool checked = false;
    };

    // The dialog's template has no stereo check box; a model with one serves stereo modes as well.
    explicit ChangeDeviceDialog_t(bool withStereoCheck = false);

    // Opens on the record *result designates; false (nothing shown) when result is null.
    bool Open(DeviceInfo** result);

    // The player's actions; each sends the command its control sends.
    void SelectDevice(int index);   // a device picked in the list
    void ClickWindowed();           // the check box toggled (when enabled)
    void ClickStereo();
    void SelectMode(int index);     // a mode entry picked
    void PressOk();
    void PressCancel();

    bool IsEnded() const { return m_endCode != 0; }
    int EndCode() const { return m_endCode; } // IDOK_BUTTON or IDCANCEL_BUTTON once ended

    Combo_t deviceCombo;
    Check_t windowedCheck;
    Check_t stereoCheck;
    Combo_t modeCombo;
    bool modesGroupEnabled = true;

private:
    void OnCommand(int id, bool deviceSelected);
    void UpdateControls(DeviceInfo* record, int modeIndex, bool windowed, bool stereo);
    DeviceInfo* SelectedDevice() const;
    int SelectedModeIndex() const;

    DeviceInfo** m_result = nullptr;
    DeviceInfo* m_origDevice = nullptr;
    int m_origModeIndex = 0;
    bool m_origWindowed = false;
    bool m_origStereo = false;
    int m_endCode = 0;
};

// Plays the dialog on an opened model, as the player would; it ends the dialog with OK or Cancel.
using ChangeDeviceRunner_t = std::function<void(ChangeDeviceDialog_t& dialog)>;
// Installs the runner (null: none) and returns the previous one.
ChangeDeviceRunner_t SetChangeDeviceRunner(ChangeDeviceRunner_t runner);

// Runs the dialog on the selected record (*device). S_OK when it ended with OK: *device then designates
// the chosen record, whose runWindowed, useStereo, chosenModeIndex and chosenMode hold the choice.
// E_FAIL otherwise (Cancel, OK without a change, or no dialog to show), with nothing changed.
gfx::Result_t DeviceEnum_ChangeDeviceDialog(DeviceInfo** device);
