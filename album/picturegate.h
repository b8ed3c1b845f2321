#pragma once

namespace kraeved {

// Whether the album page decodes the pictures of the photographs it shows. A walk that passes
// photographs only for their descriptions (the album search) holds the gate closed, so that a
// step costs the description alone; when the walk ends, the album place's catch-up has the
// photo display load the picture of the photograph it stopped at. Outside such a walk every
// photograph shown gets its picture.
class PictureGate {
public:
    bool isOpen() const { return m_closed == 0; }

    // Keeps the gate closed for its lifetime; nests.
    class Closed {
    public:
        explicit Closed(PictureGate &gate) : m_gate(gate) { ++m_gate.m_closed; }
        ~Closed() { --m_gate.m_closed; }
        Closed(const Closed &) = delete;
        Closed &operator=(const Closed &) = delete;

    private:
        PictureGate &m_gate;
    };

private:
    int m_closed = 0;
};

} // namespace kraeved
