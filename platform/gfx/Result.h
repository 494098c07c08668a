#pragma once
// Result codes of the graphics layer. Every operation answers a 32-bit code, negative meaning
// failure. The values are the ones the rendering code tests for and prints, so they are fixed here.
#include <cstdint>

namespace gfx {

using Result_t = int32_t;

constexpr Result_t Code(uint32_t value) { return static_cast<Result_t>(value); }
constexpr bool Failed(Result_t r) { return r < 0; }
constexpr bool Succeeded(Result_t r) { return r >= 0; }

// General codes.
inline constexpr Result_t S_OK = 0;
inline constexpr Result_t S_FALSE = 1;
inline constexpr Result_t E_FAIL = Code(0x80004005);
inline constexpr Result_t E_INVALIDARG = Code(0x80070057);
inline constexpr Result_t E_OUTOFMEMORY = Code(0x8007000E);
inline constexpr Result_t E_NOINTERFACE = Code(0x80004002);

// Surface and display codes.
inline constexpr Result_t DD_OK = S_OK;
inline constexpr Result_t DDERR_INVALIDPARAMS = E_INVALIDARG;
inline constexpr Result_t DDERR_GENERIC = E_FAIL;
inline constexpr Result_t DDERR_NOEXCLUSIVEMODE = Code(0x887600E1);
inline constexpr Result_t DDERR_CANTLOCKSURFACE = Code(0x887600D7);
inline constexpr Result_t DDERR_NOTFOUND = Code(0x887600FF);
inline constexpr Result_t DDERR_INVALIDPIXELFORMAT = Code(0x88760091);
inline constexpr Result_t DDERR_INVALIDRECT = Code(0x88760096);
inline constexpr Result_t DDERR_INVALIDMODE = Code(0x88760090);
inline constexpr Result_t DDERR_INVALIDCAPS = Code(0x88760064);
inline constexpr Result_t DDERR_INVALIDOBJECT = Code(0x88760082);
inline constexpr Result_t DDERR_OUTOFVIDEOMEMORY = Code(0x8876017C);
inline constexpr Result_t DDERR_SURFACELOST = Code(0x887601C2);
inline constexpr Result_t DDERR_SURFACEBUSY = Code(0x887601AE);
inline constexpr Result_t DDERR_NOTLOCKED = Code(0x887602E6);
inline constexpr Result_t DDERR_WASSTILLDRAWING = Code(0x8876021C);
inline constexpr Result_t DDERR_NOCLIPPERATTACHED = Code(0x887601B8);
inline constexpr Result_t DDERR_NOTFLIPPABLE = Code(0x887602BB);
inline constexpr Result_t DDERR_NODC = Code(0x887602CF);
inline constexpr Result_t DDERR_DCALREADYCREATED = Code(0x8876026C);
inline constexpr Result_t DDERR_SURFACEALREADYATTACHED = Code(0x887601A6);
inline constexpr Result_t DDERR_CANNOTATTACHSURFACE = Code(0x8876006E);
inline constexpr Result_t DDERR_NOHWND = Code(0x887602BE);
inline constexpr Result_t DDERR_HWNDALREADYSET = Code(0x887602BF);

// 3D device codes. The six validation codes are the ones a frame prints as status text.
inline constexpr Result_t D3D_OK = S_OK;
inline constexpr Result_t D3DERR_WRONGTEXTUREFORMAT = Code(0x88760818);
inline constexpr Result_t D3DERR_UNSUPPORTEDCOLOROPERATION = Code(0x88760819);
inline constexpr Result_t D3DERR_UNSUPPORTEDCOLORARG = Code(0x8876081A);
inline constexpr Result_t D3DERR_UNSUPPORTEDALPHAOPERATION = Code(0x8876081B);
inline constexpr Result_t D3DERR_UNSUPPORTEDALPHAARG = Code(0x8876081C);
inline constexpr Result_t D3DERR_TOOMANYOPERATIONS = Code(0x8876081D);
inline constexpr Result_t D3DERR_SCENE_IN_SCENE = Code(0x8876030C);
inline constexpr Result_t D3DERR_SCENE_NOT_IN_SCENE = Code(0x8876030D);
inline constexpr Result_t D3DERR_INVALIDSTATEBLOCK = Code(0x88760834);
inline constexpr Result_t D3DERR_INBEGINSTATEBLOCK = Code(0x88760835);
inline constexpr Result_t D3DERR_NOTINBEGINSTATEBLOCK = Code(0x88760836);
inline constexpr Result_t D3DERR_INVALIDVERTEXFORMAT = Code(0x8876080A);
inline constexpr Result_t D3DERR_INVALIDPRIMITIVETYPE = Code(0x88760808);
inline constexpr Result_t D3DERR_VIEWPORTHASNODEVICE = Code(0x88760811);
inline constexpr Result_t D3DERR_NOTFOUND = DDERR_NOTFOUND;

// Short English name of a code, for logs and test messages ("DDERR_SURFACELOST", "0x88760000").
const char* ResultName(Result_t r);

}  // namespace gfx
