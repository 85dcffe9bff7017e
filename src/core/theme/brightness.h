/*
 * The two brightnesses a colour scheme is built for.
 */
#pragma once

enum class Brightness
{
    Light,
    Dark
};
