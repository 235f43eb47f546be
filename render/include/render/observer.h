// The camera of the walk view: a point in the model with heading, pitch and
// roll, the render options of a frame, the lens, and the perspective tables
// and frustum terms that eye space and projection read every frame. It also
// knows the space that holds it, so that frames start there and moves can be
// stopped at walls.
//
// Coordinates are 16-bit model units; angles are 1/256 turns held in 16-bit
// words. Heading 0 looks along +y with +x to the right; z points up.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/alert_sound.h"
#include "framework/dynamic_array.h"
#include "framework/fixed.h"
#include "framework/streamable.h"
#include "framework/short_types.h"

namespace qc {

class ModelRootHolder;
class ObjectRenderData;
class Region;

// Bits of the option word.
inline constexpr std::uint16_t kOptionSeeIn = 1 << 0;
inline constexpr std::uint16_t kOptionSeeOut = 1 << 1;
inline constexpr std::uint16_t kOptionSeeThrough = 1 << 2;
inline constexpr std::uint16_t kOptionFrame = 1 << 3;
inline constexpr std::uint16_t kOptionFill = 1 << 4;
inline constexpr std::uint16_t kOptionShaded = 1 << 5;
inline constexpr std::uint16_t kOptionUnshaded = 1 << 6;
inline constexpr std::uint16_t kOptionWhite = 1 << 7;
inline constexpr std::uint16_t kOptionBlackFrames = 1 << 8;
inline constexpr std::uint16_t kOptionBlendedTranslucency = 1 << 9;
inline constexpr std::uint16_t kOptionDithering = 1 << 10;
inline constexpr std::uint16_t kOptionCollectExtents = 1 << 11;
inline constexpr std::uint16_t kOptionTextures = 1 << 12;
inline constexpr std::int16_t kOptionCount = 13;

// Bits of drawMode, the mode word handed to polygon drawing.
inline constexpr std::uint16_t kDrawModeFrame = 0x04;
inline constexpr std::uint16_t kDrawModeFill = 0x08;
inline constexpr std::uint16_t kDrawModeDither = 0x10;
inline constexpr std::uint16_t kDrawModeCollectExtents = 0x20;

// The perspective reciprocal tables: k / z in 16.16 for depths in four bands
// whose steps grow with depth (1, 4, 16 and 256 depth units).
inline constexpr std::int32_t kReciprocalTable1Size = 8192;
inline constexpr std::int32_t kReciprocalTable2Size = 2048;
inline constexpr std::int32_t kReciprocalTable3Size = 1024;
inline constexpr std::int32_t kReciprocalTable4Size = 128;
inline constexpr std::int16_t kMaxPerspectiveFactor = 8191;

// The alert sound that signals a collision.
inline constexpr std::int16_t kCollisionSound = kAlertSecond;

class Observer : public Streamable {
 public:
  // Made with new (std::nothrow), set up with InitObserver and ended with
  // CleanupObserver.
  Observer() = default;
  Observer(const Observer&) = delete;
  Observer& operator=(const Observer&) = delete;

  // The observer writes nothing of its own; the document's observer class
  // stores its path.
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;
  // Options 0, at the origin with zero angles, attached to the holder's
  // model, no lens and no view size. 0, or -108 when its tables or arrays
  // could not be made (CleanupObserver still ends it).
  [[nodiscard]] virtual std::int16_t InitObserver(ModelRootHolder* holder);
  // Frees what the observer owns, then the observer itself.
  virtual void CleanupObserver();
  virtual void SetObserverPosition(std::int16_t x, std::int16_t y, std::int16_t z);
  // Each coordinate rounded to the nearest unit, saturated to 16 bits.
  virtual void SetObserverPositionFixed(Fixed x, Fixed y, Fixed z);
  // Each angle modulo 256.
  virtual void SetObserverAngles(std::int16_t roll, std::int16_t pitch, std::int16_t heading);
  // Sets pitch and roll to 0.
  virtual void LevelObserver();
  // Forward and sideways amounts go along the heading; rise along z.
  virtual void MoveObserver(std::int16_t forward, std::int16_t sideways, std::int16_t rise, std::int16_t turnHeading,
                            std::int16_t turnPitch, std::int16_t turnRoll);
  // The same, stopped short of the faces of the spaces it would leave.
  virtual void MoveObserverWithCollision(std::int16_t forward, std::int16_t sideways, std::int16_t rise,
                                         std::int16_t turnHeading, std::int16_t turnPitch, std::int16_t turnRoll);

  ModelRootHolder* rootHolder = nullptr;
  std::uint8_t seeIn = 0;
  std::uint8_t seeOut = 0;
  std::uint8_t seeThrough = 0;
  std::uint8_t frame = 0;
  std::uint8_t fill = 0;
  std::uint8_t shaded = 0;
  std::uint8_t unshaded = 0;
  std::uint8_t white = 0;
  std::uint8_t blackFrames = 0;
  std::uint8_t blendedTranslucency = 0;
  std::uint8_t dithering = 0;
  std::uint8_t collectExtents = 0;
  std::uint8_t textures = 0;
  std::uint16_t drawMode = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t z = 0;
  std::int16_t roll = 0;
  std::int16_t pitch = 0;
  std::int16_t heading = 0;
  // -sin and cos of the three angles in Q15 (32767 stands for 1.0).
  std::int16_t negSinRoll = 0;
  std::int16_t negSinPitch = 0;
  std::int16_t negSinHeading = 0;
  std::int16_t cosRoll = 0;
  std::int16_t cosPitch = 0;
  std::int16_t cosHeading = 0;
  ObjectRenderData* space = nullptr;  // the innermost space that holds the observer
  DynamicArray* spaceList = nullptr;  // ObjectRenderData*: spaces on whose boundary it stands
  std::int16_t focalLength = 0;       // millimetres
  std::int16_t filmWidth = 0;         // millimetres
  std::int16_t perspectiveFactor = 0;  // k: the image plane's distance in pixels
  std::int16_t frameItemCount = 0;
  std::int16_t frameInterruptible = 0;
  std::unique_ptr<std::uint32_t[]> reciprocalTable1;  // kReciprocalTable1Size entries
  std::unique_ptr<std::uint16_t[]> reciprocalTable2;
  std::unique_ptr<std::uint16_t[]> reciprocalTable3;
  std::unique_ptr<std::uint16_t[]> reciprocalTable4;
  std::int16_t halfWidth = 0;
  std::int16_t halfHeight = 0;
  DynamicArray* viewCorners = nullptr;  // four ScreenPoints about the view centre
  Region* viewRegion = nullptr;
  // The frustum planes have slopes 2^(A - B); the shifts, the normals'
  // lengths and k scaled by the slopes are wider than 16 bits so that any k
  // and view size fit.
  std::int16_t sideShiftA = 0;
  std::int16_t sideShiftB = 0;
  std::int16_t topShiftA = 0;
  std::int16_t topShiftB = 0;
  std::int32_t sideNorm = 0;
  std::int32_t topNorm = 0;
  std::int32_t sideExtent = 0;
  std::int32_t topExtent = 0;
  // The guard planes, where projected coordinates reach about 32000 pixels.
  std::int16_t guardShiftA = 0;
  std::int16_t guardShiftB = 0;
  std::int32_t guardNorm = 0;
  std::uint32_t frameStartTick = 0;
  std::int16_t stopRequested = 0;
  // How many openings the frame is looking through at the moment; bounded,
  // so that a cycle of linked faces cannot recurse without end.
  std::int16_t openingDepth = 0;
  std::int16_t renderedMinX = 0;
  std::int16_t renderedMinY = 0;
  std::int16_t renderedMinZ = 0;
  std::int16_t renderedMaxX = 0;
  std::int16_t renderedMaxY = 0;
  std::int16_t renderedMaxZ = 0;
  DynamicArray* clipIndexArray = nullptr;   // 16-bit indices: the polygon clipper's work list
  DynamicArray* clipVertexArray = nullptr;  // EyeVertex: the feature clipper's work list

 protected:
  // Observers end through CleanupObserver.
  ~Observer() override;
};

// Moves to the whole place `target` in model units and turns, as
// MoveObserver does; with `collisions`, stopped short of faces as
// MoveObserverWithCollision is.
void MoveObserverToPlace(Observer& observer, const ShortVector3& target, std::int16_t turnHeading,
                         std::int16_t turnPitch, std::int16_t turnRoll, bool collisions);
void SetObserverOptions(Observer& observer, std::uint16_t word);
// The option word rebuilt from the flags, ANDed with the mask (0xFFFF: all).
std::uint16_t GetObserverOptions(const Observer& observer, std::uint16_t mask);
// Angles in 1/256 turn with a fraction; the sines and cosines are computed
// exactly from the fractional angles, so that recorded paths show faithfully.
void SetObserverAnglesFixed(Observer& observer, Fixed roll, Fixed pitch, Fixed heading);
void AttachObserverToModel(Observer& observer);
// The observer stands in no space until AttachObserverToModel: a model read
// rebuilds, and so frees, the spaces it knew. Moves meanwhile locate nothing.
void DetachObserverFromModel(Observer& observer);
void LocateObserverSpace(Observer& observer);
void SetObserverViewSize(Observer& observer, std::int16_t halfWidth, std::int16_t halfHeight);
void SetObserverFocalLength(Observer& observer, std::int16_t focalLength, std::int16_t filmWidth);
// Both need a positive focal length, film width and view size; otherwise
// the tables and terms stay as they were. The tables are rebuilt only when
// k changes; k is kept within 1 .. kMaxPerspectiveFactor.
void BuildPerspectiveTables(Observer& observer);
void ComputeFrustumTerms(Observer& observer);
void UpdateObserverSines(Observer& observer);
// The view serial of the observer's model advances by one.
void AdvanceViewSerial(Observer& observer);

// k / e in 16.16 for an eye depth e >= 0 in the units of the tables (1/64
// model units up to 0xFFFF, model units beyond): a table entry, or K / e by
// division where the tables end.
std::uint32_t PerspectiveReciprocal(const Observer& observer, std::uint32_t e);

// ceil(sqrt(n)), exact for every n.
std::uint32_t CeilSqrt(std::uint64_t n);

}  // namespace qc
