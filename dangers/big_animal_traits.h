#pragma once
// What the big animals' kinds differ in, side by side: their speeds and distances, the rates of their
// timed phases (a phase lasts 1 / rate seconds), where the leave test runs, what a leave resets and
// what their death switches off. The lion and crocodile copies of one kind share one row.

// Objects a leave or a death switches off.
struct BigAnimalEffects {
    bool dust = false;
    bool damager = false;
    bool aim = false;        // the aim effect itself
    bool aimParent = false;  // the object holding the aim effect
    bool stun = false;
    bool arrow = false;
    bool castCircle = false;
};

// What a leave sets back (the progress values are kept, so a broken-off phase resumes).
struct BigAnimalLeave {
    bool run = false;     // runStarted, isRunning and "isRunning"
    bool eating = false;  // isEating and "isEating"
    bool cast = false;    // isCasting, castStarted and "isCasting"
    bool attack = false;  // attackStarted, isAttacking and "isAttacking"
    bool stun = false;    // stunStarted, isStunning and "isStunning"
    bool kinematic = false;
    BigAnimalEffects off;
};

struct BigAnimalDeath {
    bool kinematic = false;
    BigAnimalEffects off;
};

struct BigAnimalTraits {
    const char* kind;
    bool grazes;          // walks its circuit of waypoints, eating at each, while the player is away
    bool fightsOnCamera;  // sets the camera's fight target; leave and death clear its fight mode
    bool hasAgent;
    // Defaults of the scene's numbers.
    float walkSpeed;
    float runSpeed;
    float maxDis;
    float eatingTime;
    float damage;
    // Phase rates (0: the kind has no such phase).
    float aimRate;
    float chargeRate;
    float attackRate;
    float stunRate;
    // A fight run ends at the current waypoint once closer than this.
    float arrivalRadius;
    // The leave test runs at the start of every fight frame, or only in the run phase (after it).
    bool leaveTestOnlyWhileRunning;
    BigAnimalLeave leave;
    BigAnimalDeath death;
};

inline constexpr float kGrazeArrival = 3;
inline constexpr float kTurnRate = 2;

inline constexpr BigAnimalTraits kElephantTraits{
    .kind = "elephant",
    .grazes = true,
    .fightsOnCamera = true,
    .hasAgent = true,
    .walkSpeed = 1,
    .runSpeed = 7,
    .maxDis = 15,
    .eatingTime = 10,
    .damage = 0,
    .aimRate = 0.6f,
    .chargeRate = 0.6f,
    .attackRate = 0,
    .stunRate = 0.4f,
    .arrivalRadius = 0,
    .leaveTestOnlyWhileRunning = false,
    .leave = {.run = true,
              .eating = true,
              .cast = true,
              .stun = true,
              .off = {.dust = true, .damager = true, .aim = true, .stun = true, .arrow = true}},
    .death = {.kinematic = true, .off = {.dust = true, .damager = true, .aimParent = true, .stun = true}},
};

inline constexpr BigAnimalTraits kGiraffeTraits{
    .kind = "giraffe",
    .grazes = true,
    .fightsOnCamera = true,
    .hasAgent = true,
    .walkSpeed = 1,
    .runSpeed = 4,
    .maxDis = 15,
    .eatingTime = 10,
    .damage = 3,
    .aimRate = 0,
    .chargeRate = 0,
    .attackRate = 0.4f,
    .stunRate = 0.4f,
    .arrivalRadius = 3,
    .leaveTestOnlyWhileRunning = false,
    .leave = {.run = true, .attack = true, .stun = true, .kinematic = true, .off = {.stun = true}},
    .death = {.kinematic = true, .off = {.stun = true}},
};

inline constexpr BigAnimalTraits kGorillaTraits{
    .kind = "gorilla",
    .grazes = false,
    .fightsOnCamera = true,
    .hasAgent = true,
    .walkSpeed = 1,
    .runSpeed = 0,
    .maxDis = 10,
    .eatingTime = 0,
    .damage = 3,
    .aimRate = 0.6f,
    .chargeRate = 0,
    .attackRate = 0,
    .stunRate = 0.4f,
    .arrivalRadius = 0,
    .leaveTestOnlyWhileRunning = false,
    .leave = {.cast = true, .stun = true, .off = {.aim = true, .stun = true}},
    .death = {.off = {.aimParent = true, .stun = true}},
};

inline constexpr BigAnimalTraits kHippoTraits{
    .kind = "hippo",
    .grazes = true,
    .fightsOnCamera = true,
    .hasAgent = true,
    .walkSpeed = 1,
    .runSpeed = 3,
    .maxDis = 10,
    .eatingTime = 10,
    .damage = 3,
    .aimRate = 0.6f,
    .chargeRate = 0,
    .attackRate = 0,
    .stunRate = 0,
    .arrivalRadius = 2,
    .leaveTestOnlyWhileRunning = true,
    .leave = {.run = true, .cast = true, .kinematic = true, .off = {.aim = true}},
    .death = {.kinematic = true, .off = {.castCircle = true}},
};

inline constexpr BigAnimalTraits kRhinoTraits{
    .kind = "rhino",
    .grazes = true,
    .fightsOnCamera = true,
    .hasAgent = true,
    .walkSpeed = 1,
    .runSpeed = 3,
    .maxDis = 10,
    .eatingTime = 10,
    .damage = 0,
    .aimRate = 0.6f,
    .chargeRate = 0,
    .attackRate = 0,
    .stunRate = 0,
    .arrivalRadius = 2,
    .leaveTestOnlyWhileRunning = false,
    .leave = {.run = true, .eating = true, .cast = true, .kinematic = true, .off = {.aim = true}},
    .death = {.kinematic = true, .off = {.castCircle = true}},
};

inline constexpr BigAnimalTraits kMonkeyTraits{
    .kind = "monkey",
    .grazes = false,
    .fightsOnCamera = false,
    .hasAgent = false,
    .walkSpeed = 0,
    .runSpeed = 0,
    .maxDis = 10,
    .eatingTime = 0,
    .damage = 0,
    .aimRate = 0.6f,
    .chargeRate = 0,
    .attackRate = 0,
    .stunRate = 0,
    .arrivalRadius = 0,
    .leaveTestOnlyWhileRunning = false,
    .leave = {.cast = true, .off = {}},
    .death = {.kinematic = false, .off = {}},
};
