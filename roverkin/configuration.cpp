// Reading the vehicle's configuration: every key is optional, every value
// read (or its default) is echoed to the host log, and what the host needs
// to know of the vehicle (mass, mesh, camera, touchdown points, towing hook,
// lights) is handed to it here.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "group_list.h"
#include "roverkin.h"
#include "units_and_keys.h"

namespace {

using frame::kPi;
// Converts the degree values read below ("Max_Steering_Angle", "Camber", "Tow_Max_Angle", the
// light tilt) into radians; 45 degrees becomes about 0.785 rad.
constexpr double kDegree = kPi / 180.0;      // rad per degree
constexpr double kStandardGravity = 9.80655; // m/s^2, the vehicle's own value
constexpr size_t kNameLength = 255;          // characters of a mesh or vessel name
constexpr size_t kGroupListLength = 511;     // characters of a group-list value

// Reads a string item of at most maxLength characters into out, which has
// room for maxLength + 1. A longer value is cut to maxLength characters and
// the cut is logged. Returns whether the key was found; out is unchanged
// when it was not.
bool readLimitedString(FILEHANDLE cfg, const char* vesselName, const char* key, char* out, size_t maxLength) {
    // The buffer is two longer than maxLength, so a value one character over the limit still
    // counts as longer to strlen. The buffer starts zero-filled, so whatever is copied out is
    // terminated.
    std::vector<char> wide(maxLength + 2, '\0');
    if (!cvapiReadItem_string(cfg, key, wide.data(), wide.size()))
        return false;
    if (std::strlen(wide.data()) > maxLength) {
        wide[maxLength] = '\0';
        cvapiWriteLogV("%s: %s longer than %u characters, cut", vesselName, key, static_cast<unsigned>(maxLength));
    }
    // Copies maxLength characters plus the terminator, which is why out needs room for maxLength +
    // 1.
    std::memcpy(out, wide.data(), maxLength + 1);
    return true;
}

// Copies a parsed list into an owned array (null for an empty list) and
// returns its length.
UINT storeGroupList(const std::vector<UINT>& entries, std::unique_ptr<UINT[]>& list) {
    // Releasing first means a second call never keeps an old list, and an empty list leaves the
    // pointer null.
    list.reset();
    if (!entries.empty()) {
        list.reset(new UINT[entries.size()]);
        std::copy(entries.begin(), entries.end(), list.get());
    }
    return static_cast<UINT>(entries.size());
}

// With a count of 0 the loop never reads list, so a null list is fine here.
void logEntries(const UINT* list, UINT count) {
    for (UINT i = 0; i < count; ++i)
        cvapiWriteLogV("n.%i = %i", static_cast<int>(i), static_cast<int>(list[i]));
}

} // namespace

// The order of the steps matters. ReadWheels and ReadMiddleAxles fill the counts that
// SettleWheelPresence tests. SettleWheelPresence may overwrite the geometry they read.
// SetGroundContact needs the wheelbase and heightFromGround. CreateAnimations reads everything
// before it.
void Roverkin::clbkSetClassCaps(FILEHANDLE cfg) {
    const char* name = GetName();
    double emptyMass = 0.0;                                        // kg
    // emptyMass is filled here and is only used later, to size the touchdown springs in step 28.
    const MESHHANDLE mesh = ReadMassAndMesh(cfg, name, emptyMass); // 1. to 3.
    ReadPerformance(cfg, name);                                    // 4. to 11.
    ReadWheels(cfg, name, mesh);                                   // 12. to 21.
    ReadMiddleAxles(cfg, name, mesh);                              // 22.
    // Must run after steps 12 to 22. It bases wheel presence only on the four wheel counts, so
    // middle axles alone do not make a vehicle with wheels.
    SettleWheelPresence();                                         // 23.
    ReadSteeringWheel(cfg, name, mesh);                            // 24.
    ReadHeightAndRemoteKeyboard(cfg, name, mesh);                  // 25. and 26.
    // Uses the wheelbase from step 21 (or 5 m from step 23) and the height from step 25.
    SetGroundContact(emptyMass);                                   // 27. to 29.
    CreateTowHook(cfg, name);                                      // 30. and 31.
    // Animations need the presence flags, group lists, axle points and steering-wheel data read
    // above.
    if (!noWheels)                                                 // 32.
        CreateAnimations();
    CreateLights(cfg); // 33.
}

MESHHANDLE Roverkin::ReadMassAndMesh(FILEHANDLE cfg, const char* name, double& emptyMass) {
    // 1. The vehicle's own gravity until the driving step knows the body's.
    gravity = kStandardGravity;

    // 2. Mass.
    emptyMass = 1000.0; // kg
    // Without "Empty_Mass" the 1000 kg default is used.
    cvapiReadItem_float(cfg, "Empty_Mass", emptyMass);
    SetEmptyMass(emptyMass);

    // 3. Mesh. Without a "Mesh" key the vehicle has no mesh, and every
    // mesh-derived default comes from an empty mesh.
    MESHHANDLE mesh = nullptr;
    char meshName[kNameLength + 1] = {};
    if (readLimitedString(cfg, name, "Mesh", meshName, kNameLength)) {
        cvapiWriteLogV("%s: Meshname:%s", name, meshName);
        // The handle is returned so that the group centroids, extents and lowest point below can
        // be measured on this mesh.
        mesh = cvapiLoadMeshGlobal(meshName);
        const VECTOR3 origin{0.0, 0.0, 0.0};
        const UINT meshIndex = AddMesh(mesh, &origin);
        SetMeshVisibilityMode(meshIndex, 3);
    } else {
        cvapiWriteLogV("%s: No Mesh", name);
    }
    return mesh;
}

void Roverkin::ReadPerformance(FILEHANDLE cfg, const char* name) {
    // 4. to 10. Kind, cockpit and performance.
    isMotorcycle = false;
    cvapiReadItem_bool(cfg, "Is_Motorcycle", isMotorcycle);

    VECTOR3 cockpitPos{0.0, 0.0, 0.0}; // m
    cvapiReadItem_vec(cfg, "Cockpit_Pos", cockpitPos);
    SetCameraOffset(cockpitPos);
    cvapiWriteLogV("%s: Cockpit Position: %.3f %.3f %.3f", name, cockpitPos.x, cockpitPos.y, cockpitPos.z);

    acceleration = 1.0;
    cvapiReadItem_float(cfg, "Acceleration", acceleration);
    brake = 1.0;
    cvapiReadItem_float(cfg, "Brake", brake);
    maxSpeed = 100000.0;
    cvapiReadItem_float(cfg, "Max_Speed", maxSpeed);
    // The reverse default follows the maximum speed already read: a "Max_Speed" of 60 gives 30
    // km/h unless "Reverse_Max_Speed" is set.
    reverseMaxSpeed = maxSpeed * 0.5;
    cvapiReadItem_float(cfg, "Reverse_Max_Speed", reverseMaxSpeed);
    cvapiWriteLogV("%s: Acceleration:%.3f Gs Brake:%.3f Gs Maximum Speed:%.3f km/h Max Reverse Speed:%.3f km/h",
                   name, acceleration, brake, maxSpeed, reverseMaxSpeed);

    alwaysUpright = false;
    cvapiReadItem_bool(cfg, "Always_Upright", alwaysUpright);
    cvapiWriteLogV(alwaysUpright ? "%s: Always Upright TRUE" : "%s: Always Upright FALSE", name);

    noSteeringAnimation = false;
    cvapiReadItem_bool(cfg, "No_Steering_Animation", noSteeringAnimation);
    cvapiWriteLogV(noSteeringAnimation ? "%s: No Steering Animation TRUE" : "%s: No Steering Animation FALSE",
                   name);

    steeringSpeed = 2.0;
    cvapiReadItem_float(cfg, "Steering_Speed", steeringSpeed);
    double maxSteeringDegrees = 45.0; // deg
    cvapiReadItem_float(cfg, "Max_Steering_Angle", maxSteeringDegrees);
    // Kept in radians. CreateAnimations doubles it for the wheel turn at full steering.
    maxSteeringAngle = maxSteeringDegrees * kDegree;
    cvapiWriteLogV("%s: Steering Speed Factor:%.3f Maximum Steering Angle:%.3f", name, steeringSpeed,
                   maxSteeringDegrees);

    // The pedal gains dt / fullPedalTime per frame. With the default 0.01 s and a 0.02 s step that
    // is 2, capped at 1, so the pedal is fully pressed in one frame.
    fullPedalTime = 0.01;
    cvapiReadItem_float(cfg, "Full_Pedal_Time", fullPedalTime);
    cvapiWriteLogV("%s: Full Pedal Time:%.3f", name, fullPedalTime);

    // 11.
    throttlePedal = brakePedal = 0.0;
    // Zeroed here so that a wheel or steering wheel whose key is missing keeps a count of 0.
    rearRightCount = rearLeftCount = frontRightCount = frontLeftCount = steeringWheelCount = 0;
    // Reset to false here; SettleWheelPresence sets it again if no wheel has groups.
    noWheels = false;
}

void Roverkin::ReadWheels(FILEHANDLE cfg, const char* name, MESHHANDLE mesh) {
    // 12. The four wheels' group lists.
    struct WheelKey {
        const char* key;
        const char* logFormat;
        GroupList* list;
        UINT* count;
    };
    // The table order only decides the order of the log lines.
    const WheelKey wheels[] = {
        {"Rear_Right_Groups", "%s: Rear Right Groups: %i", &rearRightGroups, &rearRightCount},
        {"Rear_Left_Groups", "%s: Rear Left Groups: %i", &rearLeftGroups, &rearLeftCount},
        {"Front_Left_Groups", "%s: Front Left Groups: %i", &frontLeftGroups, &frontLeftCount},
        {"Front_Right_Groups", "%s: Front Right Groups: %i", &frontRightGroups, &frontRightCount},
    };
    for (const WheelKey& wheel : wheels) {
        char text[kGroupListLength + 1] = {};
        // The result is ignored: a missing key leaves text empty, and a count of 0 from it later
        // marks that wheel absent.
        readLimitedString(cfg, name, wheel.key, text, kGroupListLength);
        *wheel.count = storeGroupList(roverkin::parseGroupList(text), *wheel.list);
        cvapiWriteLogV(wheel.logFormat, name, static_cast<int>(*wheel.count));
        logEntries(wheel.list->get(), *wheel.count);
    }

    // 13. to 19. Axles, steering axis, camber, diameters.
    const VECTOR3 rearCentroid = roverkin::groupCentroid(mesh, rearRightGroups.get(), rearRightCount);
    const VECTOR3 frontCentroid = roverkin::groupCentroid(mesh, frontRightGroups.get(), frontRightCount);

    // The rear spin axis is the x axis itself, so x is set to 0 and only the height and length
    // position matter.
    rearAxlePos = VECTOR3{0.0, rearCentroid.y, rearCentroid.z};
    cvapiReadItem_vec(cfg, "Rear_Axle_Pos", rearAxlePos);
    cvapiWriteLogV("%s: Rear Axle Position-> x:%.6f y:%.6f z:%.6f", name, rearAxlePos.x, rearAxlePos.y,
                   rearAxlePos.z);

    // The front point keeps its x, because the left wheel uses its mirror image.
    frontAxlePos = frontCentroid;
    cvapiReadItem_vec(cfg, "Front_Axle_Pos", frontAxlePos);
    cvapiWriteLogV("%s: Front Right Axle Position-> x:%.6f y:%.6f z:%.6f", name, frontAxlePos.x, frontAxlePos.y,
                   frontAxlePos.z);

    steeringAxisPos = frontCentroid;
    cvapiReadItem_vec(cfg, "Steering_Axis", steeringAxisPos);
    cvapiWriteLogV("%s: Steering Axis Position-> x:%.6f y:%.6f z:%.6f", name, steeringAxisPos.x, steeringAxisPos.y,
                   steeringAxisPos.z);

    double camberDegrees = 0.0; // deg
    cvapiReadItem_float(cfg, "Camber", camberDegrees);
    // Radians. The front spin axis is (cos camber, sin camber, 0), with x negated on the left.
    camber = camberDegrees * kDegree;
    cvapiWriteLogV("%s: Front Wheels Camber = %.3f", name, camberDegrees);

    // The default diameter is the height span of the right-side groups. "Front_Wheels_Diameter"
    // overrides it.
    frontWheelsDiameter = roverkin::groupVerticalExtent(mesh, frontRightGroups.get(), frontRightCount);
    cvapiReadItem_float(cfg, "Front_Wheels_Diameter", frontWheelsDiameter);
    cvapiWriteLogV("%s: Front Wheels Diameter: %.4f", name, frontWheelsDiameter);

    rearWheelsDiameter = roverkin::groupVerticalExtent(mesh, rearRightGroups.get(), rearRightCount);
    cvapiReadItem_float(cfg, "Rear_Wheels_Diameter", rearWheelsDiameter);
    cvapiWriteLogV("%s: Rear Wheels Diameter: %.4f", name, rearWheelsDiameter);

    // Circumference = diameter times pi. A 0.8 m wheel gives about 2.513 m, the distance per full
    // turn of the spin animation.
    frontCircumference = frontWheelsDiameter * kPi;
    rearCircumference = rearWheelsDiameter * kPi;

    // 20. Four-wheel steering. The rear steering axis only matters then;
    // otherwise it keeps its default, about which the rear wheels turn by 0.
    fourWheelsSteering = false;
    cvapiReadItem_bool(cfg, "Four_Wheels_Steering", fourWheelsSteering);
    // The default is the rear centroid. It is only read from the configuration, and only logged,
    // with four-wheel steering.
    rearSteeringAxisPos = rearCentroid;
    if (fourWheelsSteering) {
        cvapiReadItem_vec(cfg, "Rear_Steering_Axis", rearSteeringAxisPos);
        cvapiWriteLogV("%s: Four Wheels Steering TRUE, Rear Steering Axis: %.3f %.3f %.3f", name,
                       rearSteeringAxisPos.x, rearSteeringAxisPos.y, rearSteeringAxisPos.z);
    }

    // 21.
    wheelbase = frontAxlePos.z - rearAxlePos.z;
    // Example: front axle at z 2 and rear at z -2 give 4 m, halved to 2 m with four-wheel
    // steering. The result is also the circumradius of the touchdown triangle in step 28.
    if (fourWheelsSteering)
        wheelbase *= 0.5;
}

void Roverkin::ReadMiddleAxles(FILEHANDLE cfg, const char* name, MESHHANDLE mesh) {
    // 22. Middle axles, at most kMaxMiddleAxles of them.
    middleGroups.reset();
    middleCounts.reset();
    middleAxlePos.reset();
    middleWheelsDiameter = middleCircumference = 0.0;
    middleAxleCount = 0;
    noMiddleAxles = true;
    // A count of 0 or less counts as no middle axles.
    if (cvapiReadItem_int(cfg, "Middle_Axles_N", middleAxleCount) && middleAxleCount >= 1) {
        if (middleAxleCount > kMaxMiddleAxles) {
            cvapiWriteLogV("%s: Middle_Axles_N %i above the limit of %i, cut", name, middleAxleCount,
                           kMaxMiddleAxles);
            middleAxleCount = kMaxMiddleAxles;
        }
        middleGroups.reset(new GroupList[middleAxleCount]);
        // The trailing () zero-fills the counts and positions.
        middleCounts.reset(new UINT[middleAxleCount]());
        middleAxlePos.reset(new VECTOR3[middleAxleCount]());
        // Only once the arrays exist: an allocation that fails above leaves
        // a vehicle without middle axles.
        noMiddleAxles = false;
        cvapiWriteLogV("%s: Middle Axles Present, n: %i", name, middleAxleCount);
        // Keys are numbered from 1 and arrays from 0: "Middle_Groups_1" fills index 0.
        for (int axle = 1; axle <= middleAxleCount; ++axle) {
            const int i = axle - 1;
            middleCounts[i] = 0;
            char key[32];
            std::snprintf(key, sizeof key, "Middle_Groups_%i", axle);
            // An absent key leaves the "0": the axle then moves group 0.
            char text[kGroupListLength + 1] = "0";
            readLimitedString(cfg, name, key, text, kGroupListLength);
            middleCounts[i] = storeGroupList(roverkin::parseGroupList(text), middleGroups[i]);
            // The default is the centroid of the axle's own groups. "Middle_Axle_Pos_<n>"
            // overrides it per axle.
            middleAxlePos[i] = roverkin::groupCentroid(mesh, middleGroups[i].get(), middleCounts[i]);
            std::snprintf(key, sizeof key, "Middle_Axle_Pos_%i", axle);
            cvapiReadItem_vec(cfg, key, middleAxlePos[i]);
            for (UINT n = 0; n < middleCounts[i]; ++n)
                cvapiWriteLogV("Axle:%i n.%i = %i", axle, static_cast<int>(n),
                               static_cast<int>(middleGroups[i][n]));
        }
        // Only the first axle's groups are measured. All middle axles share this one diameter and
        // circumference.
        middleWheelsDiameter = roverkin::groupVerticalExtent(mesh, middleGroups[0].get(), middleCounts[0]);
        cvapiReadItem_float(cfg, "Middle_Wheels_Diameter", middleWheelsDiameter);
        cvapiWriteLogV("%s: Middle Diameter: %.3f", name, middleWheelsDiameter);
        middleCircumference = middleWheelsDiameter * kPi;
    }
}

void Roverkin::SettleWheelPresence() {
    // 23. Which wheels exist. Without any, the vehicle is a box on the
    // ground with a fixed geometry, whatever the configuration says.
    frontRightPresent = frontRightCount != 0;
    frontLeftPresent = frontLeftCount != 0;
    rearRightPresent = rearRightCount != 0;
    rearLeftPresent = rearLeftCount != 0;
    // True only when all four wheel counts are 0.
    if (!frontRightPresent && !frontLeftPresent && !rearRightPresent && !rearLeftPresent) {
        noWheels = true;
        // A 5 m wheelbase makes the touchdown triangle of step 28 a 5 m circumradius.
        wheelbase = 5.0;
        rearAxlePos = frontAxlePos = VECTOR3{0.0, 0.0, 0.0};
        steeringAxisPos = VECTOR3{0.0, 1.0, 0.0};
        camber = 0.0;
        frontWheelsDiameter = rearWheelsDiameter = middleWheelsDiameter = 0.0;
        frontCircumference = rearCircumference = 0.0;
    }
}

void Roverkin::ReadSteeringWheel(FILEHANDLE cfg, const char* name, MESHHANDLE mesh) {
    // 24. Steering wheel.
    noSteeringWheel = false;
    {
        char text[kGroupListLength + 1] = {};
        // The group count is only set when the key exists. Otherwise it stays at the 0 from step
        // 11.
        if (readLimitedString(cfg, name, "Steering_Wheel_Groups", text, kGroupListLength)) {
            steeringWheelCount = storeGroupList(roverkin::parseGroupList(text), steeringWheelGroups);
            cvapiWriteLogV("%s: Steering Wheel Groups:", name);
            logEntries(steeringWheelGroups.get(), steeringWheelCount);
            steeringWheelPos = roverkin::groupCentroid(mesh, steeringWheelGroups.get(), steeringWheelCount);
            cvapiReadItem_vec(cfg, "Steering_Wheel_Pos", steeringWheelPos);
            cvapiWriteLogV("%s: Steering Wheel Position-> x:%.6f y:%.6f z:%.6f", name, steeringWheelPos.x,
                           steeringWheelPos.y, steeringWheelPos.z);
            // The default turns the steering wheel about -z, the same as when it is missing.
            steeringWheelAxis = VECTOR3{0.0, 0.0, -1.0};
            cvapiReadItem_vec(cfg, "Steering_Wheel_Axis", steeringWheelAxis);
            cvapiWriteLogV("%s: Steering Wheel Axis-> x:%.3f y:%.3f z:%.3f", name, steeringWheelAxis.x,
                           steeringWheelAxis.y, steeringWheelAxis.z);
        } else {
            noSteeringWheel = true;
            steeringWheelPos = VECTOR3{0.0, 0.0, 0.0};
            steeringWheelAxis = VECTOR3{0.0, 0.0, -1.0};
        }
    }
}

void Roverkin::ReadHeightAndRemoteKeyboard(FILEHANDLE cfg, const char* name, MESHHANDLE mesh) {
    // 25. (0.0 - y rather than -y, so that an empty mesh logs 0.000, not -0.000.)
    heightFromGround = 0.0 - roverkin::meshLowestPoint(mesh);
    cvapiReadItem_float(cfg, "Height_From_Ground", heightFromGround);
    cvapiWriteLogV("%s: Height From Ground = %.3f", name, heightFromGround);

    // 26. The vessel whose keyboard also drives this one.
    if (readLimitedString(cfg, name, "Listen_From", listenFrom, kNameLength)) {
        listening = true;
        cvapiWriteLogV("%s: Listening From: %s", name, listenFrom);
    } else {
        listening = false;
        // Zero-filled so that listenFrom holds an empty name when the key is missing.
        std::memset(listenFrom, 0, sizeof listenFrom);
    }
}

void Roverkin::SetGroundContact(double emptyMass) {
    // 27.
    SetClipRadius(0.01);
    SetSize(1.0);

    // 28. Touchdown points: a ground triangle of circumradius wheelbase
    // under the vehicle and a point high above it.
    {
        const double w = wheelbase;                                          // m
        const double h = heightFromGround;                                   // m
        // Chosen so that the weight under standard gravity equals a 1.5 m compression: 1000 kg
        // gives about 6537.7 N/m.
        const double stiffness = emptyMass * kStandardGravity / 1.5;         // N/m
        // This is 0.9 of the critical damping 2 sqrt(k m). For 1000 kg that is about 1.8 × 2556.9
        // ≈ 4602 N s/m.
        const double damping = 2.0 * 0.9 * std::sqrt(stiffness * emptyMass); // N s/m
        const double cos30 = std::cos(30.0 * kDegree), sin30 = std::sin(30.0 * kDegree);
        // The first three points lie 120 degrees apart on a circle of radius w at y = -h; the
        // fourth lies 15 w above. With w = 4 they are (±3.46, -h, -2), (0, -h, 4) and (0, 60, 0).
        const VECTOR3 positions[4] = {
            {w * cos30, -h, -w * sin30},
            {0.0, -h, w},
            {-w * cos30, -h, -w * sin30},
            {0.0, 15.0 * w, 0.0},
        };
        TOUCHDOWNVTX points[4];
        for (int i = 0; i < 4; ++i)
            points[i] = TOUCHDOWNVTX{positions[i], stiffness, damping, 3.0, 3.0};
        SetTouchdownPoints(points, 4);
    }

    // 29.
    movingForward = movingBackward = steeringLeft = steeringRight = false;
    speed = 0.0;
    steeringPosition = 0.0;
}

void Roverkin::CreateTowHook(FILEHANDLE cfg, const char* name) {
    // 30. The towing hook: a point on which this vehicle carries a child.
    towingAttachmentPos = VECTOR3{0.0, 0.0, 0.0};
    cvapiReadItem_vec(cfg, "Towing_Attachment_Pos", towingAttachmentPos);
    cvapiWriteLogV("%s: Towing Attachment Position: %.3f %.3f %.3f", name, towingAttachmentPos.x,
                   towingAttachmentPos.y, towingAttachmentPos.z);
    // The hook sits at "Towing_Attachment_Pos", which defaults to the origin. Its direction is -z
    // and its rotation is +y.
    towAttachment =
        CreateAttachment(false, towingAttachmentPos, VECTOR3{0.0, 0.0, -1.0}, VECTOR3{0.0, 1.0, 0.0}, "TW", false);

    // 31.
    double towMaxDegrees = 160.0; // deg
    cvapiReadItem_float(cfg, "Tow_Max_Angle", towMaxDegrees);
    cvapiWriteLogV("%s: Tow Max Angle:%.1f", name, towMaxDegrees);
    // The 160 degree default is about 2.79 rad.
    towMaxAngle = towMaxDegrees * kDegree;
}

void Roverkin::CreateLights(FILEHANDLE cfg) {
    // 33. Head lights and tail lights, all off.
    VECTOR3 frontLightsPos{0.0, 1.0, 3.0}; // m
    // The key names end in a lowercase "_pos", unlike the other position keys.
    cvapiReadItem_vec(cfg, "Front_Lights_pos", frontLightsPos);
    VECTOR3 rearLightsPos{0.0, 1.0, -3.0}; // m
    cvapiReadItem_vec(cfg, "Rear_Lights_pos", rearLightsPos);
    // A unit vector turned 10 degrees from +z toward +y. The front beams use it; the rear beams
    // point along -z.
    const VECTOR3 forwardDown{0.0, std::sin(10.0 * kDegree), std::cos(10.0 * kDegree)};
    const VECTOR3 backward{0.0, 0.0, -1.0};
    const COLOUR4 white{1.0f, 1.0f, 1.0f, 0.2f};
    const COLOUR4 red{1.0f, 0.0f, 0.0f, 0.2f};
    auto spot = [this](const VECTOR3& pos, const VECTOR3& dir, double range, const COLOUR4& colour) {
        // Each spotlight has a cone of pi/4 and pi/3, and the same colour for all three of its
        // colour arguments. The front lights reach 200 and the rear lights 100.
        return AddSpotLight(pos, dir, range, 0.0001, 0.0001, 0.0001, kPi / 4.0, kPi / 3.0, colour, colour, colour);
    };
    const auto mirrored = [](VECTOR3 v) {
        v.x = -v.x;
        return v;
    };
    frontLight1 = spot(frontLightsPos, forwardDown, 200.0, white);
    // The second light of each pair sits at the mirror image across x = 0.
    frontLight2 = spot(mirrored(frontLightsPos), forwardDown, 200.0, white);
    rearLight1 = spot(rearLightsPos, backward, 100.0, red);
    rearLight2 = spot(mirrored(rearLightsPos), backward, 100.0, red);
    // Null lights are skipped. The rest start off, which lets Ctrl+L switch all four together.
    for (LightEmitter* light : {frontLight1, frontLight2, rearLight1, rearLight2})
        if (light)
            light->Activate(false);
}
