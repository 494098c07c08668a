#pragma once
// The configurable fake 3D device for tests. It registers a device kind (GUID_FakeDevice) whose
// description, caps and format lists a test sets, records every call a device makes of its driver
// (with a copy of the states and vertices), answers with configured results, and counts live
// driver instances. FaultPlan_t injects failures into the front-end's own operations (display,
// surfaces, devices) through System_t::SetFaultHook.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gfx/DeviceDriver.h"
#include "platform/gfx/System.h"

namespace gfx {

struct FakeCall_t {
  enum Kind_e { BeginScene, EndScene, Clear, Draw, Validate };
  Kind_e kind = Draw;
  DrawState_t state;               // the device's states at the call
  PrimitiveType_e type = PT_TRIANGLELIST;
  uint32_t fvf = 0;
  uint32_t count = 0;              // vertices drawn, or rectangles cleared
  std::vector<uint8_t> vertices;   // copy of the vertex bytes
  std::vector<Rect_t> rects;       // Clear: the clipped rectangles
  uint32_t flags = 0;
  Color_t color = 0;
  float z = 0;
};

class FakeDriverFactory_t : public IDeviceDriverFactory {
 public:
  FakeDriverFactory_t();
  const DeviceDriverInfo_t& Info() const override { return info; }
  Result_t CreateDriver(std::unique_ptr<IDeviceDriver>* out) override;

  // Configuration: what enumeration reports (defaults: the software device's caps and formats
  // under GUID_FakeDevice, "Fake device"), and the results the driver answers.
  DeviceDriverInfo_t info;
  Result_t createResult = S_OK;
  Result_t beginSceneResult = S_OK;
  Result_t endSceneResult = S_OK;
  Result_t clearResult = S_OK;
  Result_t drawResult = S_OK;
  std::optional<Result_t> validateResult;  // unset: the shared stage check decides

  // Observation.
  std::vector<FakeCall_t> calls;
  int liveDrivers = 0;
  int Count(FakeCall_t::Kind_e kind) const;
};

// Registers a fake device kind on the system (after the kinds already there) and answers it.
std::shared_ptr<FakeDriverFactory_t> InstallFakeDevice(System_t& system);

// Failures to inject: operation op fails with code after `after` successful calls, `times` times
// (negative: for ever). Install with system.SetFaultHook(plan.Hook()); the plan must outlive it.
class FaultPlan_t {
 public:
  void Fail(Op_e op, Result_t code, int after = 0, int times = 1);
  void Clear() { m_rules.clear(); m_calls.clear(); }
  int Calls(Op_e op) const;
  System_t::FaultHook_t Hook();

 private:
  struct Rule {
    Result_t code;
    int after;
    int times;
  };
  std::map<Op_e, Rule> m_rules;
  std::map<Op_e, int> m_calls;
};

}  // namespace gfx
