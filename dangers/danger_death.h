#pragma once
// A roaming danger as its health component tells it of its death.
class DangerDeath {
public:
    virtual void MakeDangerDead() = 0;

protected:
    ~DangerDeath() = default;
};
