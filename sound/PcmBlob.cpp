#include "sound/PcmBlob.h"

void WritePcmBlobHeader(uint8_t* blob, uint16_t channels, uint32_t rate, uint32_t dataBytes)
{
    WAVEFORMATEX f = PcmWaveFormat(channels, rate, 16);
    f.cbSize = 18; // what the blob's reader expects, although the format is PCM
    WaveFormatToBytes(f, blob);
    for (int i = 0; i < 4; ++i)
        blob[WAVEFORMATEX_BYTES + i] = static_cast<uint8_t>(dataBytes >> (8 * i));
}
