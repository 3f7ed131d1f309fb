// Resource IDs of the pictures the program carries (their JPEG data). Plain
// defines, so the resource scripts include this file too.
#pragma once

#define QUORVEL_PICTURE_A 201
#define QUORVEL_PICTURE_B 202
#define QUORVEL_PICTURE_C 203
#define QUORVEL_PICTURE_D 204
#define QUORVEL_PICTURE_E 205
