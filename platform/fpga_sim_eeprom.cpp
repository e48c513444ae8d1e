// Builder of board EEPROM images (simulated device and tests).
#include "platform/fpga_sim_eeprom.h"

#include <cmath>
#include <cstring>

int SimEepromChannels(int kind) { return kind == 2 ? 12 : 6; }

uint16_t SimEepromId(const SimEepromSpec& spec) {
    if (spec.id != 0) return spec.id;
    const uint16_t hz = spec.highImpedance ? 1 : 0;
    switch (spec.kind) {
    case 2: return static_cast<uint16_t>(0x5678 + hz);
    case 3: return 0xABCD;
    case 4: return 0xFEDC;
    default: return static_cast<uint16_t>(0x2700 + hz);
    }
}

std::vector<uint16_t> SimEepromWords(const SimEepromSpec& spec) {
    const int channels = SimEepromChannels(spec.kind);
    std::vector<uint16_t> w;
    const uint16_t id = SimEepromId(spec);
    w.push_back(id);
    w.push_back(static_cast<uint16_t>(spec.date >> 16));
    w.push_back(static_cast<uint16_t>(spec.date & 0xFFFF));
    uint32_t sum = id;
    for (int ch = 0; ch < channels; ++ch) {
        const tCoefEnt c = ch < static_cast<int>(spec.coefs.size()) ? spec.coefs[static_cast<size_t>(ch)]
                                                                     : SimNominalCoef(ch, 0);
        uint16_t words[cMotsCoefEnt];
        std::memcpy(words, &c, sizeof words);
        for (uint16_t x : words) {
            w.push_back(x);
            sum += x;
        }
    }
    if (spec.checksumWithDate) sum += (spec.date >> 16) + (spec.date & 0xFFFF);
    w.push_back(spec.serial);
    w.push_back(static_cast<uint16_t>(sum));
    if (spec.kind == 2) {
        w.push_back(spec.pt200 ? 200 : 0);
        if (spec.pt200)
            for (int16_t x : spec.pt200Words) w.push_back(static_cast<uint16_t>(x));
    }
    return w;
}

std::vector<uint8_t> SimBuildEeprom(const SimEepromSpec& spec) {
    std::vector<uint8_t> image(4096, 0xFF);
    const std::vector<uint16_t> words = SimEepromWords(spec);
    auto put = [&](size_t at) {
        for (size_t i = 0; i < words.size() && at + 2 * i + 1 < image.size(); ++i) {
            image[at + 2 * i] = static_cast<uint8_t>(words[i] >> 8);
            image[at + 2 * i + 1] = static_cast<uint8_t>(words[i] & 0xFF);
        }
    };
    put(0);
    if (spec.bank1) put(spec.kind == 2 ? 2048 : 1024);
    return image;
}

tCoefEnt SimNominalCoef(int channel, double spread) {
    tCoefEnt c{};
    c.Capteur = 0;
    c.CoefGainPWM = static_cast<uint16_t>(5500 + std::lround(spread * 400 * std::sin(channel + 0.5)));
    for (int k = 0; k < 19; ++k) {
        const double g = 1 + spread * std::sin(1.7 * k + 0.9 * channel + 0.3);
        c.Gain[k] = static_cast<uint16_t>(std::lround(52428 * g));
        c.Offset[k] = static_cast<int16_t>(std::lround(40 * spread * std::cos(2.3 * k + 1.1 * channel)));
    }
    for (int k = 0; k < 7; ++k) {
        c.GainPt100[k] = 52428;
        c.OffsetPt100[k] = 0;
    }
    c.OffsetPt100_3f[0] = 28000;
    return c;
}
