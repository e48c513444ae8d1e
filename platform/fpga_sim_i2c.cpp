// Simulated board EEPROMs on the two bit-banged I2C buses (EcrI2C out, LecI2C in): slots 0-2 on
// clock bit 0 / data bit 1 / data-in bit 0, slots 3-5 on clock bit 2 / data bit 3 / data-in bit 1.
// The data line is the master's output AND the slave's; START and STOP are the data line falling
// and rising while the clock is high; bits are taken on the clock's rising edge and the slave
// changes its output only after a falling edge. 16-bit memory addresses (high byte first),
// sequential reads, writes committed at STOP, then the device refuses its control byte for a
// few polls or until the write cycle time has passed on the injectable clock. Runs under the
// device mutex.
#include <cstdio>

#include "platform/clock.h"

#include "platform/fpga_sim_internal.h"

namespace {

bool Line(const SimI2cBus& b) { return b.mda && b.slave; }

bool DevicePresent(const SimFpgaState& s, int slot) {
    return slot >= 0 && slot < kSimSlots && s.slots[slot].kind != kSimNoBoard &&
           !s.slots[slot].eepromAbsent;
}

void Start(SimFpgaState& s, SimI2cBus& b) {
    if (!b.pending.empty()) {
        SimError(s, "EEPROM: repeated START drops a write in progress");
        b.pending.clear();
    }
    b.phase = SimI2cBus::Receive;
    b.clk = 0;
    b.shift = 0;
    b.risen = false;
    b.expectControl = true;
    b.slave = true;
}

void Stop(SimFpgaState& s, SimI2cBus& b) {
    if (b.slot >= 0 && !b.read && !b.pending.empty()) {
        SimSlot& d = s.slots[b.slot];
        if (b.pending.size() > 2) {
            char t[80];
            snprintf(t, sizeof t, "EEPROM slot %d: write of %zu bytes in one cycle", b.slot,
                     b.pending.size());
            SimError(s, t);
        }
        for (const auto& [address, byte] : b.pending) {
            const int a = address % kSimEepromBytes;
            d.eeprom[static_cast<size_t>(a)] =
                a == d.corruptAddress ? static_cast<uint8_t>(byte ^ 0x5A) : byte;
        }
        d.busy = s.busyPolls;   // write cycle: the next control bytes are refused
        d.busySince = MonoMicros();
    }
    b.pending.clear();
    b.phase = SimI2cBus::Idle;
    b.slot = -1;
    b.slave = true;
}

// The 8th bit of a byte from the master has been taken: decide the acknowledge.
void ByteReceived(SimFpgaState& s, SimI2cBus& b, int bus) {
    const uint8_t byte = b.shift;
    if (b.expectControl) {
        b.expectControl = false;
        b.slot = -1;
        b.ack = false;
        const int address = byte >> 1;
        if (address < 0x50 || address > 0x52) return;
        const int slot = bus * 3 + (address - 0x50);
        if (!DevicePresent(s, slot)) return;
        SimSlot& d = s.slots[slot];
        if (d.busy > 0 && MonoMicros() - d.busySince < kSimEepromWriteCycleUs) {   // still writing
            --d.busy;
            ++s.eepromRefused;
            return;
        }
        d.busy = 0;
        b.slot = slot;
        b.read = (byte & 1) != 0;
        b.ack = true;
        if (!b.read) b.addrBytes = 0;
        return;
    }
    if (b.slot < 0 || b.read) {
        b.ack = false;
        return;
    }
    SimSlot& d = s.slots[b.slot];
    if (b.addrBytes == 0) {
        d.pointer = static_cast<uint16_t>((byte << 8) | (d.pointer & 0xFF));
        b.addrBytes = 1;
    } else if (b.addrBytes == 1) {
        d.pointer = static_cast<uint16_t>((d.pointer & 0xFF00) | byte);
        b.addrBytes = 2;
    } else {
        b.pending.emplace_back(d.pointer, byte);
        d.pointer = static_cast<uint16_t>(d.pointer + 1);
    }
    b.ack = true;
}

uint8_t NextByte(SimFpgaState& s, SimI2cBus& b) {
    SimSlot& d = s.slots[b.slot];
    const uint8_t v = d.eeprom[d.pointer % kSimEepromBytes];
    d.pointer = static_cast<uint16_t>(d.pointer + 1);
    return v;
}

void Rising(SimFpgaState& s, SimI2cBus& b, int bus) {
    if (b.phase == SimI2cBus::Idle || b.phase == SimI2cBus::Ignore) return;
    b.risen = true;
    const bool sample = Line(b);
    if (b.phase == SimI2cBus::Receive) {
        if (b.clk < 8) {
            b.shift = static_cast<uint8_t>((b.shift << 1) | (sample ? 1 : 0));
            if (b.clk == 7) ByteReceived(s, b, bus);
        }
    } else if (b.clk == 8) {
        b.masterAck = !sample;
    }
}

void Falling(SimFpgaState& s, SimI2cBus& b) {
    if (b.phase == SimI2cBus::Idle || b.phase == SimI2cBus::Ignore || !b.risen) return;
    b.risen = false;
    if (b.phase == SimI2cBus::Receive) {
        if (b.clk < 7) {
            ++b.clk;
        } else if (b.clk == 7) {
            b.clk = 8;
            b.slave = !b.ack;   // drive the acknowledge
        } else {
            b.slave = true;
            if (!b.ack) {
                b.phase = SimI2cBus::Ignore;
            } else if (b.read) {
                b.phase = SimI2cBus::Send;
                b.clk = 0;
                b.sending = NextByte(s, b);
                b.slave = (b.sending & 0x80) != 0;
            } else {
                b.clk = 0;
                b.shift = 0;
            }
        }
        return;
    }
    // Sending.
    if (b.clk < 7) {
        ++b.clk;
        b.slave = ((b.sending >> (7 - b.clk)) & 1) != 0;
    } else if (b.clk == 7) {
        b.clk = 8;
        b.slave = true;   // release for the master's acknowledge
    } else if (b.masterAck) {
        b.clk = 0;
        b.sending = NextByte(s, b);
        b.slave = (b.sending & 0x80) != 0;
    } else {
        b.phase = SimI2cBus::Ignore;
        b.slave = true;
    }
}

void BusLines(SimFpgaState& s, int bus, bool scl, bool mda) {
    SimI2cBus& b = s.buses[bus];
    if (mda != b.mda) {
        const bool before = Line(b);
        b.mda = mda;
        const bool after = Line(b);
        if (b.scl && before && !after) Start(s, b);
        else if (b.scl && !before && after) Stop(s, b);
    }
    if (scl != b.scl) {
        b.scl = scl;
        if (scl) Rising(s, b, bus);
        else Falling(s, b);
    }
}

}  // namespace

void SimI2cWrite(SimFpgaState& s, uint32_t value) {
    BusLines(s, 0, (value & 1) != 0, (value & 2) != 0);
    BusLines(s, 1, (value & 4) != 0, (value & 8) != 0);
}

uint32_t SimI2cRead(const SimFpgaState& s) {
    return (Line(s.buses[0]) ? 1u : 0u) | (Line(s.buses[1]) ? 2u : 0u);
}
