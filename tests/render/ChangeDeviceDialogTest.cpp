// The Change device dialog's model over an enumerated list of a primary driver's software device and
// a secondary adapter's hardware device.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "render/ChangeDeviceDialog.h"

using namespace gfx;
using rendertest::MakeGuid;
using rendertest::TestDrivers;

namespace {

// Each test starts from two enumerated records, the primary driver's software device first and the
// second adapter's hardware device second, with the software one chosen by default.
class ChangeDeviceDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        System_t& second = drivers.AddSecondary(MakeGuid(3), "Second adapter");
        TestDrivers::AddHardwareDevice(second, GUID_HalDevice, "Hardware");
        // A null confirm callback still keeps both devices here, as the count of two asserted
        // below shows.
        ASSERT_EQ(DeviceEnum_Enumerate(nullptr), S_OK);
        DeviceInfo* list = nullptr;
        uint32_t count = 0;
        DeviceEnum_GetList(&list, &count);
        ASSERT_EQ(count, 2u);
        software = &list[0];
        adapter = &list[1];
        // The default choice lands on the software record and, as the enumeration tests show,
        // marks it to run windowed, which is why the dialog opens with the windowed box checked
        // and mode 2 selected.
        ASSERT_EQ(DeviceEnum_SelectDefault(&selected, 0), S_OK);
        ASSERT_EQ(selected, software);
    }
    void TearDown() override
    {
        // Clearing the runner stops a later test's entry call from replaying this test's actions;
        // freeing the list then empties every record's modes.
        SetChangeDeviceRunner(nullptr);
        DeviceEnum_Free();
    }

    // Runs the dialog through the program's entry with the player's actions.
    Result_t Run(const ChangeDeviceRunner_t& actions)
    {
        // The entry call returns S_OK only when OK stored a change, and E_FAIL for cancel, for an
        // OK that changed nothing and when no runner is set.
        SetChangeDeviceRunner(actions);
        return DeviceEnum_ChangeDeviceDialog(&selected);
    }

    TestDrivers drivers;
    // These point into the enumerated list, so the tests read the dialog's effect straight off
    // software and adapter.
    DeviceInfo* software = nullptr;
    DeviceInfo* adapter = nullptr;
    DeviceInfo* selected = nullptr;
};

TEST_F(ChangeDeviceDialogTest, OpensOnTheSelectedDevicesState)
{
    // Each record appears in the device combo under its device name or, for the other adapter,
    // under its adapter's description.
    ChangeDeviceDialog_t dialog;
    ASSERT_TRUE(dialog.Open(&selected));
    ASSERT_EQ(dialog.deviceCombo.entries.size(), 2u);
    EXPECT_EQ(dialog.deviceCombo.entries[0].text, "Software");
    EXPECT_EQ(dialog.deviceCombo.entries[1].text, "Second adapter");
    EXPECT_EQ(dialog.deviceCombo.selection, 0);
    EXPECT_TRUE(dialog.windowedCheck.enabled);
    EXPECT_TRUE(dialog.windowedCheck.checked);
    EXPECT_FALSE(dialog.stereoCheck.present);
    // In a window the modes stay listed but cannot be chosen.
    EXPECT_FALSE(dialog.modeCombo.enabled);
    EXPECT_FALSE(dialog.modesGroupEnabled);
    ASSERT_EQ(dialog.modeCombo.entries.size(), 6u);
    EXPECT_EQ(dialog.modeCombo.entries[0].text, "640 x 480 x 16");
    EXPECT_EQ(dialog.modeCombo.entries[5].text, "1024 x 768 x 32");
    // Item data is the mode's index in the record's list, which the filtered stereo list further
    // down relies on.
    EXPECT_EQ(dialog.modeCombo.entries[3].itemData, 3);
    EXPECT_EQ(dialog.modeCombo.selection, 2);
    EXPECT_FALSE(dialog.IsEnded());
    // Without a place to put the selection the dialog refuses to open.
    EXPECT_FALSE(ChangeDeviceDialog_t().Open(nullptr));
}

TEST_F(ChangeDeviceDialogTest, OkWithoutAChangeClosesLikeCancel)
{
    // An OK that matches the record in every field is answered like cancel and stores nothing.
    EXPECT_EQ(Run([](ChangeDeviceDialog_t& d) { d.PressOk(); }), E_FAIL);
    EXPECT_EQ(selected, software);
    EXPECT_EQ(software->runWindowed, 1u);
    EXPECT_EQ(software->chosenModeIndex, 2u);
    // Changing something and changing it back is no change either.
    EXPECT_EQ(Run([](ChangeDeviceDialog_t& d) {
                  d.ClickWindowed();
                  d.ClickWindowed();
                  d.PressOk();
              }),
              E_FAIL);
    // Cancel after an edit throws the edit away.
    EXPECT_EQ(Run([](ChangeDeviceDialog_t& d) {
                  d.ClickWindowed();
                  d.PressCancel();
              }),
              E_FAIL);
    EXPECT_EQ(software->runWindowed, 1u);
}

TEST_F(ChangeDeviceDialogTest, NoDialogToShowAnswersCancel)
{
    SetChangeDeviceRunner(nullptr);
    EXPECT_EQ(DeviceEnum_ChangeDeviceDialog(&selected), E_FAIL);
    EXPECT_EQ(selected, software);
}

TEST_F(ChangeDeviceDialogTest, AnotherAdaptersDeviceCannotRunInAWindow)
{
    // The adapter's record is not desktop compatible, so choosing it unchecks and locks the
    // windowed box and opens the modes.
    ChangeDeviceDialog_t dialog;
    ASSERT_TRUE(dialog.Open(&selected));
    dialog.SelectDevice(1);
    EXPECT_EQ(dialog.deviceCombo.selection, 1);
    EXPECT_FALSE(dialog.windowedCheck.checked);
    EXPECT_FALSE(dialog.windowedCheck.enabled);
    EXPECT_TRUE(dialog.modeCombo.enabled);
    EXPECT_TRUE(dialog.modesGroupEnabled);
    // The mode shown is the adapter record's own chosen mode, not the one shown for the software
    // device.
    EXPECT_EQ(dialog.modeCombo.selection, static_cast<int>(adapter->chosenModeIndex));
    dialog.ClickWindowed(); // disabled: nothing happens
    EXPECT_FALSE(dialog.windowedCheck.checked);
    dialog.PressOk();
    EXPECT_EQ(dialog.EndCode(), IDOK_BUTTON);
    EXPECT_EQ(selected, adapter);
    EXPECT_EQ(adapter->runWindowed, 0u);
}

TEST_F(ChangeDeviceDialogTest, WindowedCheckDisablesTheModesAndOkStoresTheModeShown)
{
    // Starting full screen leaves the modes enabled, so mode 4 can be picked before the windowed
    // box locks them.
    software->runWindowed = 0;
    ChangeDeviceDialog_t dialog;
    ASSERT_TRUE(dialog.Open(&selected));
    EXPECT_TRUE(dialog.modeCombo.enabled);
    dialog.SelectMode(4);
    EXPECT_EQ(dialog.modeCombo.selection, 4);
    dialog.ClickWindowed();
    EXPECT_TRUE(dialog.windowedCheck.checked);
    EXPECT_FALSE(dialog.modeCombo.enabled);
    EXPECT_FALSE(dialog.modesGroupEnabled);
    EXPECT_EQ(dialog.modeCombo.entries.size(), 6u);
    EXPECT_EQ(dialog.modeCombo.selection, 4);
    dialog.SelectMode(1); // disabled: nothing happens
    EXPECT_EQ(dialog.modeCombo.selection, 4);
    dialog.PressOk();
    EXPECT_EQ(dialog.EndCode(), IDOK_BUTTON);
    EXPECT_EQ(software->runWindowed, 1u);
    // The record gets both the index and a copy of mode 4, which is 1024 x 768 x 16.
    EXPECT_EQ(software->chosenModeIndex, 4u);
    EXPECT_EQ(software->chosenMode.width, 1024u);
    EXPECT_EQ(software->chosenMode.pixelFormat.bitCount, 16u);
}

TEST_F(ChangeDeviceDialogTest, PickingADeviceShowsItsOwnSettingsNotTheEditedOnes)
{
    // Edits made for one device are dropped when another is picked; returning shows that record's
    // windowed flag and mode 2 again.
    ChangeDeviceDialog_t dialog;
    ASSERT_TRUE(dialog.Open(&selected));
    dialog.ClickWindowed();  // unchecked: the modes can be chosen
    dialog.SelectMode(5);
    dialog.SelectDevice(1);
    EXPECT_EQ(dialog.modeCombo.selection, static_cast<int>(adapter->chosenModeIndex));
    dialog.SelectMode(0);
    dialog.SelectDevice(0);
    EXPECT_TRUE(dialog.windowedCheck.checked);
    EXPECT_EQ(dialog.modeCombo.selection, 2);
    dialog.PressCancel();
    EXPECT_EQ(dialog.EndCode(), IDCANCEL_BUTTON);
    // Cancel keeps the adapter's mode 2 although mode 0 was shown for it.
    EXPECT_EQ(adapter->chosenModeIndex, 2u);
}

TEST_F(ChangeDeviceDialogTest, AnotherModeOfTheSameDeviceIsStoredWithItsCopy)
{
    // Full screen so that picking a mode is allowed; mode 1 is 640 x 480 x 32 in the sorted list.
    software->runWindowed = 0;
    EXPECT_EQ(Run([](ChangeDeviceDialog_t& d) {
                  d.SelectMode(1);
                  d.PressOk();
              }),
              S_OK);
    EXPECT_EQ(selected, software);
    EXPECT_EQ(software->chosenModeIndex, 1u);
    EXPECT_EQ(software->chosenMode.width, 640u);
    EXPECT_EQ(software->chosenMode.pixelFormat.bitCount, 32u);
    EXPECT_EQ(software->runWindowed, 0u);
}

TEST_F(ChangeDeviceDialogTest, OkWithoutAModeSelectionClosesLikeCancel)
{
    ChangeDeviceDialog_t dialog;
    ASSERT_TRUE(dialog.Open(&selected));
    // Unchecking windowed enables the modes and is a change that OK would otherwise store.
    dialog.ClickWindowed();
    dialog.modeCombo.selection = -1; // the combo lost its selection
    dialog.PressOk();
    EXPECT_EQ(dialog.EndCode(), IDCANCEL_BUTTON);
    EXPECT_EQ(software->runWindowed, 1u);
    EXPECT_EQ(software->chosenModeIndex, 2u);

    // A record whose modes were released lists none.
    ChangeDeviceDialog_t late;
    ASSERT_TRUE(late.Open(&selected));
    // Freeing the list after opening empties the record's modes, so unchecking windowed fills the
    // combo with nothing and OK has no mode to store.
    DeviceEnum_Free();
    late.ClickWindowed();
    EXPECT_TRUE(late.modeCombo.entries.empty());
    late.PressOk();
    EXPECT_EQ(late.EndCode(), IDCANCEL_BUTTON);
}

TEST_F(ChangeDeviceDialogTest, StereoCheckListsOnlyStereoModes)
{
    // The layer offers no stereo modes; mark two of the record's modes as stereo.
    software->modeList[3].caps.caps2 |= CAPS2_STEREOSURFACELEFT;
    software->modeList[5].caps.caps2 |= CAPS2_STEREOSURFACELEFT;
    software->stereoCompatible = 1;
    software->runWindowed = 0;
    // Built with true, on a stereo compatible record in full screen, the dialog enables the stereo
    // box.
    ChangeDeviceDialog_t dialog(true);
    ASSERT_TRUE(dialog.Open(&selected));
    EXPECT_TRUE(dialog.stereoCheck.enabled);
    // Checking stereo lists only modes 3 and 5; mode 2 is not among them, so the first entry is
    // selected and OK stores mode 3 with stereo on.
    dialog.ClickStereo();
    ASSERT_EQ(dialog.modeCombo.entries.size(), 2u);
    EXPECT_EQ(dialog.modeCombo.entries[0].itemData, 3);
    EXPECT_EQ(dialog.modeCombo.selection, 0); // the first stereo mode stands in for mode 2
    dialog.PressOk();
    EXPECT_EQ(software->useStereo, 1u);
    EXPECT_EQ(software->chosenModeIndex, 3u);
}

} // namespace
