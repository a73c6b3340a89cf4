/*
 * Encodes float samples, one vector per channel, into a complete Ogg Vorbis stream in memory. The
 * three header packets go out first; then samples pass in slices through analysis to blocks,
 * packets and pages, and each finished page is appended to the result. The loop ends with the page
 * that carries the end-of-stream mark.
 */
#include "ogg_encode.h"
#include <algorithm>
#include <stdexcept>
#include <vorbis/vorbisenc.h>

namespace datagen {

std::vector<uint8_t> EncodeOggVorbis(const std::vector<std::vector<float>> &Channels, uint32_t Rate, int Serial,
                                     float Quality) {
  // The first channel sets the length, so the others must hold at least as many samples.
  const size_t Frames = Channels.empty() ? 0 : Channels[0].size();
  std::vector<uint8_t> Out;
  vorbis_info Vi;
  vorbis_info_init(&Vi);
  if (vorbis_encode_init_vbr(&Vi, long(Channels.size()), long(Rate), Quality) != 0)
    throw std::runtime_error("vorbis encoder set-up failed");
  vorbis_comment Vc;
  vorbis_comment_init(&Vc);
  vorbis_comment_add_tag(&Vc, "ENCODER", "datagen");
  vorbis_dsp_state Vd;
  vorbis_block Vb;
  vorbis_analysis_init(&Vd, &Vi);
  vorbis_block_init(&Vd, &Vb);
  ogg_stream_state Os;
  ogg_stream_init(&Os, Serial);
  ogg_packet Header, Comm, Code;
  vorbis_analysis_headerout(&Vd, &Vc, &Header, &Comm, &Code);
  ogg_stream_packetin(&Os, &Header);
  ogg_stream_packetin(&Os, &Comm);
  ogg_stream_packetin(&Os, &Code);
  ogg_page Og;
  auto Put = [&](const ogg_page &P) {
    Out.insert(Out.end(), P.header, P.header + P.header_len);
    Out.insert(Out.end(), P.body, P.body + P.body_len);
  };
  // Flushing closes the header pages early, because Ogg Vorbis wants audio to begin on a fresh
  // page.
  while (ogg_stream_flush(&Os, &Og))
    Put(Og);
  size_t Pos = 0;
  bool Eos = false;
  while (!Eos) {
    // With 2500 frames the slices are 1024, 1024 and 452; the next N is 0.
    size_t N = std::min<size_t>(1024, Frames - Pos);
    if (N == 0) {
      // Writing 0 samples tells the encoder that the input has ended, so it marks the last packet.
      vorbis_analysis_wrote(&Vd, 0);
    } else {
      float **Buf = vorbis_analysis_buffer(&Vd, int(N));
      for (size_t Ch = 0; Ch < Channels.size(); ++Ch)
        for (size_t I = 0; I < N; ++I) Buf[Ch][I] = Channels[Ch][Pos + I];
      vorbis_analysis_wrote(&Vd, int(N));
      Pos += N;
    }
    while (vorbis_analysis_blockout(&Vd, &Vb) == 1) {
      vorbis_analysis(&Vb, nullptr);
      vorbis_bitrate_addblock(&Vb);
      ogg_packet Op;
      while (vorbis_bitrate_flushpacket(&Vd, &Op)) {
        ogg_stream_packetin(&Os, &Op);
        while (ogg_stream_pageout(&Os, &Og)) {
          Put(Og);
          if (ogg_page_eos(&Og)) Eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&Os);
  vorbis_block_clear(&Vb);
  vorbis_dsp_clear(&Vd);
  vorbis_comment_clear(&Vc);
  vorbis_info_clear(&Vi);
  return Out;
}

} // namespace datagen
