/*
 * Renders the intro video. It sizes the format from the animation, takes round(kSeconds × fps)
 * frames and composes the whole sound track first. For each frame it draws the animation on a
 * cairo ARGB32 image and passes the pixels to AviWriter_t. It then writes the sound samples up to
 * that frame's end time, so the two streams interleave as they are written.
 */
#include "tools/mediagen/IntroVideo.h"

#include "tools/mediagen/AviWriter.h"
#include "tools/mediagen/IntroSound.h"
#include "tools/mediagen/TitleAnimation.h"

#include <cairo.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace mediagen {

void WriteIntroVideo(const std::string& path)
{
    VideoFormat_t format;
    format.width = TitleAnimation_t::kWidth;
    format.height = TitleAnimation_t::kHeight;
    const int frames = static_cast<int>(std::lround(TitleAnimation_t::kSeconds * format.framesPerSecond));

    const StereoBuffer_t sound = ComposeIntroSound(format.sampleRate);

    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, format.width, format.height), cairo_surface_destroy);
    // A failed cairo surface is an error object rather than null, so its status has to be checked.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot create the drawing surface");
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);

    AviWriter_t writer(path, format);
    const TitleAnimation_t animation;
    std::vector<float> interleaved;
    std::size_t soundAt = 0;
    for (int i = 0; i < frames; ++i) {
        animation.Draw(cr.get(), static_cast<double>(i) / format.framesPerSecond);
        // The flush makes any pending drawing land in the pixel data before it is read.
        cairo_surface_flush(surface.get());
        // ARGB32 in native byte order is BGRA in memory on little-endian machines, which matches
        // the writer's input.
        writer.WriteVideoFrame(cairo_image_surface_get_data(surface.get()), cairo_image_surface_get_stride(surface.get()));

        // The sound of this frame's span, so the file interleaves both streams evenly.
        const auto until = static_cast<std::size_t>(std::lround(static_cast<double>(i + 1) * format.sampleRate / format.framesPerSecond));
        // Once the sound runs out, end equals soundAt and WriteAudio gets 0 frames, which it
        // ignores.
        const std::size_t end = std::min(until, sound.Frames());
        interleaved.clear();
        for (std::size_t s = soundAt; s < end; ++s) {
            interleaved.push_back(sound.left[s]);
            interleaved.push_back(sound.right[s]);
        }
        writer.WriteAudio(interleaved.data(), static_cast<int>(end - soundAt));
        soundAt = end;
    }
    // Flushes both encoders and writes the AVI trailer.
    writer.Finish();
}

} // namespace mediagen
