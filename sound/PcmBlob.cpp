#include "sound/PcmBlob.h"

void WritePcmBlobHeader(uint8_t* blob, uint16_t channels, uint32_t rate, uint32_t dataBytes)
{
    WAVEFORMATEX f;
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = 16;
    f.nBlockAlign = static_cast<uint16_t>(16 / 8 * channels);
    f.nAvgBytesPerSec = f.nBlockAlign * rate;
    f.cbSize = 18;
    WaveFormatToBytes(f, blob);
    for (int i = 0; i < 4; ++i)
        blob[WAVEFORMATEX_BYTES + i] = static_cast<uint8_t>(dataBytes >> (8 * i));
}
