/*
 * Provides a fake 3D driver for tests. Every driver call appends a FakeCall_t to its factory's
 * calls vector, with a copy of the states, vertices or rectangles, and answers with the result
 * configured on the factory. The factory copies the software device's info under its own name and
 * guid. FaultPlan_t gives the system a hook that counts each front-end operation and fails the
 * ones a test has listed, by their own rules.
 */
#include "platform/gfx/FakeDriver.h"

#include <algorithm>

#include "platform/gfx/Device.h"
#include "platform/gfx/SoftwareDriver.h"

namespace gfx {

namespace {

class FakeDriver_t : public IDeviceDriver {
 public:
  // liveDrivers goes up here and down in the destructor, so a test can see drivers that are never
  // destroyed.
  explicit FakeDriver_t(FakeDriverFactory_t& owner) : m_owner(owner) { ++m_owner.liveDrivers; }
  ~FakeDriver_t() override { --m_owner.liveDrivers; }

  Result_t BeginScene() override {
    Record(FakeCall_t::BeginScene);
    return m_owner.beginSceneResult;
  }
  Result_t EndScene() override {
    Record(FakeCall_t::EndScene);
    return m_owner.endSceneResult;
  }
  Result_t Clear(const DrawState_t& state, const Rect_t* rects, uint32_t count, uint32_t flags, Color_t color,
                 float z) override {
    // The returned reference is filled before the next Record, because a later emplace_back may
    // reallocate calls and invalidate it.
    FakeCall_t& c = Record(FakeCall_t::Clear, &state);
    c.rects.assign(rects, rects + count);
    c.count = count;
    c.flags = flags;
    c.color = color;
    c.z = z;
    return m_owner.clearResult;
  }
  Result_t Draw(const DrawState_t& state, PrimitiveType_e type, uint32_t fvf, const void* vertices,
                uint32_t count) override {
    FakeCall_t& c = Record(FakeCall_t::Draw, &state);
    c.type = type;
    c.fvf = fvf;
    c.count = count;
    const auto* bytes = static_cast<const uint8_t*>(vertices);
    // The byte count is the layout's stride times count; for example, a 24-byte stride and 3
    // vertices copy 72 bytes.
    c.vertices.assign(bytes, bytes + static_cast<size_t>(VertexStride(fvf)) * count);
    return m_owner.drawResult;
  }
  Result_t Validate(const DrawState_t& state, uint32_t* passes) override {
    Record(FakeCall_t::Validate, &state);
    // A configured result overrides the stage check, and passes reports 1 on success and 0 on
    // failure.
    const Result_t r = m_owner.validateResult ? *m_owner.validateResult : ValidateStages(state);
    if (passes) *passes = Succeeded(r) ? 1 : 0;
    return r;
  }

 private:
  FakeCall_t& Record(FakeCall_t::Kind_e kind, const DrawState_t* state = nullptr) {
    FakeCall_t& c = m_owner.calls.emplace_back();
    c.kind = kind;
    if (state) c.state = *state;
    return c;
  }
  FakeDriverFactory_t& m_owner;
};

}  // namespace

// Starts from the software device's info, so caps and format lists match it unless a test changes
// them.
FakeDriverFactory_t::FakeDriverFactory_t() : info(SoftwareDeviceInfo()) {
  info.description = "Fake device";
  info.name = "Fake";
  info.desc.deviceGuid = GUID_FakeDevice;
}

Result_t FakeDriverFactory_t::CreateDriver(std::unique_ptr<IDeviceDriver>* out) {
  if (!out) return E_INVALIDARG;
  if (Failed(createResult)) return createResult;
  *out = std::make_unique<FakeDriver_t>(*this);
  return S_OK;
}

int FakeDriverFactory_t::Count(FakeCall_t::Kind_e kind) const {
  return static_cast<int>(std::count_if(calls.begin(), calls.end(), [kind](const FakeCall_t& c) { return c.kind == kind; }));
}

std::shared_ptr<FakeDriverFactory_t> InstallFakeDevice(System_t& system) {
  auto f = std::make_shared<FakeDriverFactory_t>();
  // Shared ownership lets the test keep configuring the factory after it is registered.
  system.AddDevice(f);
  return f;
}

// A later Fail for the same operation replaces the earlier rule.
void FaultPlan_t::Fail(Op_e op, Result_t code, int after, int times) { m_rules[op] = Rule{code, after, times}; }

int FaultPlan_t::Calls(Op_e op) const {
  auto it = m_calls.find(op);
  return it == m_calls.end() ? 0 : it->second;
}

System_t::FaultHook_t FaultPlan_t::Hook() {
  return [this](Op_e op) -> Result_t {
    // Every call is counted, whether or not it fails.
    ++m_calls[op];
    auto it = m_rules.find(op);
    if (it == m_rules.end()) return S_OK;
    Rule& r = it->second;
    // For example, Fail(op, code, 2, 1) lets calls 1 and 2 pass, fails call 3, and then passes
    // again; a negative times is never decremented, so the operation keeps failing.
    if (r.after > 0) {
      --r.after;
      return S_OK;
    }
    if (r.times == 0) return S_OK;
    if (r.times > 0) --r.times;
    return r.code;
  };
}

}  // namespace gfx
