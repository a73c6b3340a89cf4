#include "sound_support.h"
#include <cmath>
#include <stdexcept>
#include <vorbis/vorbisenc.h>

namespace soundtest {

std::vector<uint8_t> MakeWave(const std::vector<int16_t> &Samples, uint16_t Channels, uint32_t Rate,
                              uint16_t Bits) {
  std::vector<uint8_t> B;
  auto U32 = [&](uint32_t V) {
    for (int K = 0; K < 4; ++K)
      B.push_back(uint8_t(V >> (8 * K)));
  };
  auto U16 = [&](uint16_t V) {
    B.push_back(uint8_t(V));
    B.push_back(uint8_t(V >> 8));
  };
  uint16_t Align = uint16_t(Channels * Bits / 8);
  uint32_t DataBytes = uint32_t(Samples.size() * Bits / 8);
  B.insert(B.end(), {'R', 'I', 'F', 'F'});
  U32(36 + DataBytes);
  B.insert(B.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  U32(16);
  U16(1);
  U16(Channels);
  U32(Rate);
  U32(Rate * Align);
  U16(Align);
  U16(Bits);
  B.insert(B.end(), {'d', 'a', 't', 'a'});
  U32(DataBytes);
  for (int16_t S : Samples) {
    if (Bits == 16)
      U16(uint16_t(S));
    else
      B.push_back(uint8_t((S >> 8) + 128));
  }
  return B;
}

std::vector<uint8_t> MakeOgg(size_t Frames, uint32_t Rate, int Channels) {
  std::vector<uint8_t> Out;
  vorbis_info Vi;
  vorbis_info_init(&Vi);
  if (vorbis_encode_init_vbr(&Vi, Channels, long(Rate), 0.1f) != 0) throw std::runtime_error("encoder");
  vorbis_comment Vc;
  vorbis_comment_init(&Vc);
  vorbis_dsp_state Vd;
  vorbis_block Vb;
  vorbis_analysis_init(&Vd, &Vi);
  vorbis_block_init(&Vd, &Vb);
  ogg_stream_state Os;
  ogg_stream_init(&Os, 7);
  ogg_packet H, C, Cd;
  vorbis_analysis_headerout(&Vd, &Vc, &H, &C, &Cd);
  ogg_stream_packetin(&Os, &H);
  ogg_stream_packetin(&Os, &C);
  ogg_stream_packetin(&Os, &Cd);
  ogg_page Og;
  auto Put = [&](const ogg_page &P) {
    Out.insert(Out.end(), P.header, P.header + P.header_len);
    Out.insert(Out.end(), P.body, P.body + P.body_len);
  };
  while (ogg_stream_flush(&Os, &Og))
    Put(Og);
  size_t Pos = 0;
  bool Eos = false;
  while (!Eos) {
    size_t N = std::min<size_t>(1024, Frames - Pos);
    if (N == 0) {
      vorbis_analysis_wrote(&Vd, 0);
    } else {
      float **Buf = vorbis_analysis_buffer(&Vd, int(N));
      for (size_t I = 0; I < N; ++I)
        for (int Ch = 0; Ch < Channels; ++Ch)
          Buf[Ch][I] = float(0.5 * std::sin(2 * 3.14159265358979 * 440.0 * double(Pos + I) / Rate));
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

TMemoryStream StreamOf(const std::vector<uint8_t> &Bytes) {
  TMemoryStream S;
  S.Data = Bytes;
  return S;
}

std::vector<int16_t> Left(const std::vector<int16_t> &Stereo, size_t From, size_t Count) {
  std::vector<int16_t> L;
  for (size_t F = From; F < Stereo.size() / 2 && L.size() < Count; ++F)
    L.push_back(Stereo[F * 2]);
  return L;
}

} // namespace soundtest
