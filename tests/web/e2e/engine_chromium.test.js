// The core journeys in Chromium.
'use strict';

const { launchChromium } = require('../support/engines/chromium');
const { coreJourneys } = require('../support/journeys');

coreJourneys('chromium', launchChromium);
