#pragma once
// Where a texture's image file is looked for, and how its format is chosen (the loading itself is
// TextureContainer::LoadImageData and its two format loaders, see TextureManager.h).
//
// A name is looked for first as it stands (a full path, or relative to the current folder), then in
// the SDK sample folder. The name is resolved through the file-name layer, so '\' separators and
// names in another letter case are found. The extension, from the name's last '.', chooses the
// loader: ".bmp" and ".tga" in any letter case; anything else is E_NOTIMPL.
#include <functional>
#include <string>

#include "platform/gfx/Result.h"

// The result of a name whose format no loader reads.
inline constexpr gfx::Result_t E_NOTIMPL = gfx::Code(0x80004001);

// The SDK sample picture folder, with a trailing separator, or the empty text. The program has no
// such folder: the default provider answers the empty text, so the second lookup tries the bare name
// again. Tests install a provider to show the second place is searched.
std::string GetSdkSampleFolder();
using SdkSampleFolderProvider_t = std::function<std::string()>;
// Installs a provider (an empty one restores the default).
void SetSdkSampleFolderProvider(SdkSampleFolderProvider_t provider);
