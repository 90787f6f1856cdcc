// A 4x4 column-major matrix for projections (orthographic for 2D frames,
// perspective for the flip transitions).
#pragma once

#include <array>
#include <cmath>

#include "engine/core/geometry.h"

namespace engine::render {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int col) { return m[size_t(col * 4 + row)]; }
  float at(int row, int col) const { return m[size_t(col * 4 + row)]; }
  bool operator==(const Mat4&) const = default;

  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 4; ++col) {
        float sum = 0;
        for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, col);
        r.at(row, col) = sum;
      }
    }
    return r;
  }

  // (x, y, 0, 1) through the matrix, divided by w.
  Vec2 project(Vec2 p) const {
    const float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 3);
    const float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 3);
    const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 3);
    return {x / w, y / w};
  }

  // Maps [0, width] x [0, height] to clip space, y up.
  static Mat4 ortho(float width, float height) {
    Mat4 r;
    r.at(0, 0) = 2 / width;
    r.at(1, 1) = 2 / height;
    r.at(2, 2) = -1;
    r.at(0, 3) = -1;
    r.at(1, 3) = -1;
    return r;
  }

  static Mat4 translation(float x, float y, float z) {
    Mat4 r;
    r.at(0, 3) = x;
    r.at(1, 3) = y;
    r.at(2, 3) = z;
    return r;
  }

  // Rotation about the y axis (axis = 1) or the x axis (axis = 0).
  static Mat4 rotation(int axis, float radians) {
    Mat4 r;
    const float c = std::cos(radians), s = std::sin(radians);
    if (axis == 1) {
      r.at(0, 0) = c, r.at(0, 2) = s, r.at(2, 0) = -s, r.at(2, 2) = c;
    } else {
      r.at(1, 1) = c, r.at(1, 2) = -s, r.at(2, 1) = s, r.at(2, 2) = c;
    }
    return r;
  }

  // A camera looking down -z at a width x height area so that the plane
  // z = 0 fills the view exactly as ortho() would; depth gives perspective.
  static Mat4 perspectiveOver(float width, float height, float fovYDegrees) {
    const float f = 1.0f / std::tan(fovYDegrees * 3.14159265f / 360.0f);
    const float eye = (height / 2) * f;
    const float nearZ = eye / 20, farZ = eye * 20;
    Mat4 p;
    p.at(0, 0) = f * height / width;
    p.at(1, 1) = f;
    p.at(2, 2) = (farZ + nearZ) / (nearZ - farZ);
    p.at(2, 3) = 2 * farZ * nearZ / (nearZ - farZ);
    p.at(3, 2) = -1;
    p.at(3, 3) = 0;
    return p * translation(-width / 2, -height / 2, -eye);
  }
};

}  // namespace engine::render
